// The build step that embeds the course: run on small course files, it
// writes their code page 860 bytes or fails naming the file and line.
#include <gtest/gtest.h>

#include <ostream>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quindora {
namespace {

namespace fs = std::filesystem;

// 13 credit lines; their lengths are the content check's business.
const std::string kCredits = [] {
  // Each line is one quoted text closed by a line feed. The failure cases below cut and extend
  // this string by searching for its quotes and line feeds, so they depend on this form.
  std::string credits;
  for (int i = 1; i <= 13; ++i) credits += "\"credit " + std::to_string(i) + "\"\n";
  return credits;
}();

// Gives each test a temporary directory of its own. A test writes both input files, calls embed(),
// then looks at messages_ or generated(); the directory goes away in TearDown.
class EmbedCourseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "embed-course-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable string, and root_ is taken
    // from the pattern only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // An ofstream does not create directories, so write() needs this one to be there.
    fs::create_directory(root_ / "content");
  }
  void TearDown() override { fs::remove_all(root_); }

  void write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps CR LF and malformed UTF-8 exactly as given. The temporary stream closes at
    // the end of the statement, so the bytes are in the file before the tool starts.
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }

  // Runs the tool; returns its exit status and sets `messages_`.
  int embed() {
    // The input paths are given relative to the root, and messages name them in that form. 2>&1
    // sends the error output into the pipe as well, since popen captures standard output only.
    const std::string command = std::string(QUINDORA_EMBED_COURSE) + " '" + root_.string() +
                                "' content/frames.txt content/credits.txt '" +
                                output().string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    messages_.clear();
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) messages_ += buffer;
    // pclose waits for the tool and returns a wait status, not the exit code, so it has to be
    // unpacked. An end by signal gives -1, which no exit code from 0 to 255 can equal.
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path output() const { return root_ / "embedded_course.cpp"; }

  std::string generated() const {
    // If there is no output file, the stream reads nothing and the result is an empty string.
    std::ifstream in(output(), std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }

  fs::path root_;
  std::string messages_;
};

TEST_F(EmbedCourseTest, WritesCodePage860BytesWithLineFeeds) {
  write("content/frames.txt", "\"01- \",\"Você é\",\"a\",\" \"\r\n\"    \",\"?\\\",\"b\",\" \"\r\n");
  write("content/credits.txt", kCredits);
  ASSERT_EQ(embed(), 0) << messages_;
  const std::string source = generated();
  // ê is 0x88 and é 0x82; the CR LF line ends become LF.
  EXPECT_NE(source.find(R"("\"01- \",\"Voc\210 \202\",\"a\",\" \"\n")"), std::string::npos)
      << source;
  EXPECT_NE(source.find(R"("\"    \",\"\?\\\",\"b\",\" \"\n")"), std::string::npos) << source;
  // The length is written out next to the literal: "credit 13" has 9 characters.
  EXPECT_NE(source.find(R"(std::string_view("credit 13", 9))"), std::string::npos) << source;
}

struct Failure {
  const char* name;
  std::string frames;
  std::string credits;
  std::string message;  // the start of what the tool must say
};

// GoogleTest finds this by the argument's type and prints the case name instead of the members or
// raw bytes.
void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

// EmbedCourseTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EmbedCourseFailureTest : public EmbedCourseTest,
                               public ::testing::WithParamInterface<Failure> {};

TEST_P(EmbedCourseFailureTest, FailsNamingFileAndLine) {
  write("content/frames.txt", GetParam().frames);
  write("content/credits.txt", GetParam().credits);
  EXPECT_NE(embed(), 0);
  // rfind with position 0 can match only at the start, so this tests for a prefix and the tool may
  // say more after it.
  EXPECT_EQ(messages_.rfind(GetParam().message, 0), 0u) << messages_;
  // A failed run must leave no output behind that a later build step could compile.
  EXPECT_FALSE(fs::exists(output()));
}

// One good line. Each copy put in front of a bad line moves the expected line number down by one.
const std::string kFrame = "\"01- \",\"texto\",\"a\",\" \"\n";

INSTANTIATE_TEST_SUITE_P(
    BadInput, EmbedCourseFailureTest,
    ::testing::Values(
        Failure{"CharacterNotInCodePage", kFrame + "\"02- \",\"um “termo”\",\"a\",\" \"\n", kCredits,
                "content/frames.txt:2: character 12, U+201C '“', is not in code page 860"},
        Failure{"Tab", kFrame + kFrame + "\"03- \",\t\"x\",\"a\",\" \"\n", kCredits,
                "content/frames.txt:3: character 8, U+0009"},
        Failure{"MalformedUtf8", "\"01- \",\"a\xC3(\",\"a\",\" \"\n", kCredits,
                "content/frames.txt:1: malformed UTF-8 at character 10"},
        Failure{"CreditNotQuoted", kFrame,
                "\"a\"\n\"b\"\n\"c\"\n\"d\"\ne\n\"f\"\n\"g\"\n\"h\"\n\"i\"\n\"j\"\n\"k\"\n\"l\"\n\"m\"\n",
                "content/credits.txt:5: a credit line must be one text between double quotes"},
        Failure{"CreditWithTwoItems", kFrame, "\"a\",\"b\"\n" + kCredits.substr(kCredits.find('\n') + 1),
                "content/credits.txt:1: a credit line must be one text between double quotes"},
        Failure{"TwelveCredits", kFrame, kCredits.substr(0, kCredits.rfind('"', kCredits.size() - 3)),
                "content/credits.txt:13: the file ends after 12 credit lines"},
        Failure{"FourteenCredits", kFrame, kCredits + "\"extra\"\n",
                "content/credits.txt:14: more than 13 credit lines"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quindora
