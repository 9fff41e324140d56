// What a screen reader hears through the real tutor: the console's cues
// and the row announcer, as a backend with a live region uses them. Each
// announcement comes at a cued wait and says what changed on the screen;
// keys typed into a line are never announced; the screen's punctuation is
// read as words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/forwarding_backend.h"
#include "backends/common/row_announcer.h"
#include "content/course.h"
#include "content/reader/frame_table.h"
#include "tests/support/scripted_console.h"
#include "tutor/tutor.h"

namespace quindora {
namespace {

// The headless backend with a live region: announcements are recorded.
class AnnouncingBackend final : public ForwardingBackend {
 public:
  using ForwardingBackend::ForwardingBackend;
  void present(const ScreenModel& screen, DirtySpan changed) override {
    device().present(screen, changed);
    announcer.see(screen);
  }
  void cue(Cue) override { announcer.cue(); }
  InputEvent waitEvent() override {
    hear();
    ++waits;
    return input().waitEvent();
  }
  void sleepSlice() override {
    hear();
    input().sleepSlice();
  }

  RowAnnouncer announcer;
  std::vector<std::string> said;
  int waits = 0;

 private:
  void hear() {
    if (std::optional<std::string> text = announcer.atWait()) said.push_back(*text);
  }
};

std::vector<std::string> announcementsFor(const std::string& keys, int* waits = nullptr) {
  test::RecordingObserver observer;
  HeadlessBackend headless(test::ScriptedConsole::parse(keys), observer);
  AnnouncingBackend backend(headless);
  Console console(backend);
  runBlocking(backend, console, runTutor(console, builtInCourse()));
  if (waits) *waits = backend.waits;
  return backend.said;
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string kTitleKeys = "x{Enter}";
const std::string kToFirstFrame = kTitleKeys + "1{Enter}";

TEST(ScreenReader, AnnouncesEachScreenTheProgramWaitsOn) {
  const std::vector<std::string> said = announcementsFor(kToFirstFrame + "errado{Enter}reflexos{Enter}a{Enter}");
  ASSERT_EQ(said.size(), 8u) << ::testing::PrintToString(said);
  // Single-key waits: the credits, then the title's ENTER prompt.
  EXPECT_TRUE(holds(said[0], "QUINDORA - CURSOS DE INSTRUÇÃO PROGRAMADA")) << said[0];
  EXPECT_TRUE(holds(said[0], "Disciplina: O vocabulário do reflexo")) << said[0];
  EXPECT_EQ(said[1], "Tecle ENTER para prosseguir.");
  // Line reads: the start number's prompt, then the first frame with its
  // prompt and the instructions below it, in reading order.
  EXPECT_EQ(said[2], "Indique o número da pergunta desejada: (1 a 54) ?");
  EXPECT_EQ(said[3].rfind("01- A relação entre a batida no joelho", 0), 0u) << said[3];
  EXPECT_TRUE(holds(said[3], "Existem muitos outros lacuna\nresposta\n")) << said[3];
  EXPECT_TRUE(holds(said[3], "Para finalizar e abandonar o programa, responda apenas A.")) << said[3];
  // The verdict on a wrong reply, during its pause; then the frame asks again.
  EXPECT_EQ(said[4], "resposta errado\nINCORRETO! Tente outra vez.");
  EXPECT_EQ(said[5], "resposta");
  // A right reply's verdict comes with the next frame, which follows at once.
  EXPECT_TRUE(holds(said[6], "resposta REFLEXOS CORRETO! MUITO BEM!\n02- ")) << said[6];
  // The score panel and its counts.
  EXPECT_TRUE(holds(said[7], "PERGUNTAS: 1 ERROS: 1")) << said[7];
  EXPECT_TRUE(holds(said[7], "Para REINICIAR o programa tecle: R.")) << said[7];
}

TEST(ScreenReader, KeysTypedIntoALineAreNotAnnounced) {
  int shortWaits = 0;
  int longWaits = 0;
  const auto shortReply = announcementsFor(kToFirstFrame + "x{Enter}", &shortWaits);
  const auto longReply = announcementsFor(kToFirstFrame + "xyzxyzxyz{Left}{Left}{Bksp}{Home}{Del}{Enter}", &longWaits);
  EXPECT_GT(longWaits, shortWaits + 10);
  ASSERT_EQ(longReply.size(), shortReply.size());
  // Only the verdict's echo differs: the line as it ended, once.
  const std::size_t verdict = shortReply.size() - 2;
  for (std::size_t i = 0; i < shortReply.size(); ++i) {
    if (i != verdict) {
      EXPECT_EQ(longReply[i], shortReply[i]);
    }
  }
  EXPECT_EQ(shortReply[verdict], "resposta x\nINCORRETO! Tente outra vez.");
  EXPECT_EQ(longReply[verdict], "resposta yzxyzyz\nINCORRETO! Tente outra vez.");
}

// The reply "reage" to frame 02 is right but not the term: the correction
// is said without the arrows that point at the term.
TEST(ScreenReader, TheCorrectionNamesTheTermWithoutItsArrows) {
  const std::vector<std::string> said = announcementsFor(kToFirstFrame + "reflexos{Enter}reage{Enter}a{Enter}");
  ASSERT_EQ(said.size(), 7u) << ::testing::PrintToString(said);
  EXPECT_TRUE(holds(said[5], "resposta REAGE\nA resposta está certa, mas o termo técnico correto é RESPONDE\n03- "))
      << said[5];
}

TEST(ScreenReader, ARefusedLineIsAnnouncedWithItsPromptAgain) {
  const std::vector<std::string> said = announcementsFor(kTitleKeys + "abc{Enter}");
  ASSERT_EQ(said.size(), 4u) << ::testing::PrintToString(said);
  // The echo of the refused line, why, and the prompt again.
  EXPECT_EQ(said[3], "Indique o número da pergunta desejada: (1 a 54) ? abc\nRedo from start\n(1 a 54) ?");
}

}  // namespace
}  // namespace quindora
