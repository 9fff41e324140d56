// The build step that embeds the course: run on a small course file, it
// writes its code page 860 bytes or fails naming the file, line and column.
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

  // Runs the tool on COURSE (relative to the root, or absolute), and with
  // FRAMES_JSON when given; returns its exit status and sets `messages_`.
  int embed(const std::string& course = "content/test.curso", const std::string& framesJson = "") {
    std::string command = std::string(QUINDORA_EMBED_COURSE) + " '" + root_.string() + "' '" + course + "' '" +
                          output().string() + "'";
    if (!framesJson.empty()) command += " '" + framesJson + "'";
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    messages_.clear();
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) messages_ += buffer;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path output() const { return root_ / "embedded_course.cpp"; }

  std::string generated(const fs::path& path = {}) const {
    std::ifstream in(path.empty() ? output() : path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }

  fs::path root_;
  std::string messages_;
};

TEST_F(EmbedCourseTest, WritesCodePage860BytesWithLineFeeds) {
  write("content/test.curso", "Curso Quindora\r\n\r\nDisciplina: Você\r\n\r\nÉ a [resposta?]\r\n");
  ASSERT_EQ(embed(), 0) << messages_;
  const std::string source = generated();
  // É is 0x90 and ê 0x88; the record ends in LF; ? is escaped.
  EXPECT_NE(source.find(R"("\"01- \",\"\220 a .......\",\"resposta\?\",\" \"\n")"), std::string::npos)
      << source;
  EXPECT_NE(source.find(R"(std::string_view("Disciplina: Voc\210                    ", 36))"),
            std::string::npos)
      << source;
  EXPECT_NE(source.find("int mainFrames() { return 1; }"), std::string::npos) << source;
}

// What the browser's page and package take of a course: its title, each
// frame's id and answers in table order (a follow-up's too), each label's id.
TEST_F(EmbedCourseTest, WritesTheBrowsersDataOfACourseAtAnAbsolutePath) {
  write("content/test.curso",
        "Curso Quindora\n\nDisciplina: O ciclo da \"água\"\n\n"
        "A água [evapora] e depois [condensa].\n\nO vapor forma as [nuvens/nevoa].\n");
  const fs::path json = root_ / "course_frames.json";
  ASSERT_EQ(embed((root_ / "content/test.curso").string(), json.string()), 0) << messages_;
  EXPECT_EQ(generated(json),
            "{\"title\": \"O ciclo da \\\"água\\\"\",\n"
            " \"frames\": [[\"01\", \"evapora\", \"\"],\n"
            "  [\"01a\", \"condensa\", \"\"],\n"
            "  [\"02\", \"nuvens\", \"nevoa\"]],\n"
            " \"labels\": {\"01- \": \"01\", \"01a \": \"01a\", \"02- \": \"02\"}}\n");
}

TEST_F(EmbedCourseTest, FailsNamingFileLineAndColumn) {
  write("content/test.curso", "Curso Quindora\n\nDisciplina: x\n\num “termo” [a]\n");
  EXPECT_NE(embed(), 0);
  EXPECT_EQ(messages_.rfind("content/test.curso:5:4: the character “ cannot be shown", 0), 0u)
      << messages_;
  EXPECT_FALSE(fs::exists(output()));
}

TEST_F(EmbedCourseTest, FailsOnAMissingFile) {
  EXPECT_NE(embed(), 0);
  EXPECT_NE(messages_.find("content/test.curso"), std::string::npos) << messages_;
  EXPECT_FALSE(fs::exists(output()));
}

}  // namespace
}  // namespace quindora
