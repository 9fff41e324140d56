// The real window on an X server of the test's own (Xvfb), checked through
// what the X server shows.
#include "backends/window/sdl_backend.h"
#include "tests/window/sdl_events.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <clocale>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/palette.h"
#include "tests/support/locale_for_test.h"
#include "tests/support/needs.h"
#include "tests/window/x_client.h"

// Under the sanitizers, faults of SDL and of the libraries it loads, not ours:
// libdbus keeps a buffer to the end, and SDL over-reads a string of its own
// (see asan_suppressions.txt).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __asan_default_options() { return "suppressions=" QUINDORA_ASAN_SUPPRESSIONS; }

namespace quindora {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Xvfb on a display number it picks itself.
class PrivateXServer {
 public:
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;
  PrivateXServer() = default;
  ~PrivateXServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool start(const char* screen) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      // Dies with the test, even when the test crashes.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      const std::string fd = std::to_string(fds[1]);
      // -noreset: a keyboard layout set by a passing client stays.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", screen, "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[16];
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) return false;
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct Colour {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};
std::ostream& operator<<(std::ostream& o, const Colour& c) {
  return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}
Colour colour(int k) {
  const Rgb c = paletteColour(k);
  return Colour{c.r, c.g, c.b};
}
const Colour kBlack = colour(0);

// The X server's whole screen, as ImageMagick reads it.
struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Colour at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Colour{-1, -1, -1};
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return Colour{rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

std::optional<Shot> screenshot(const std::string& display) {
  const std::string command = "import -display " + display + " -window root -depth 8 ppm:- 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::vector<unsigned char> data;
  unsigned char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) data.insert(data.end(), buffer, buffer + n);
  pclose(pipe);
  // P6, width, height, maximum, one white space, then the pixels.
  std::size_t pos = 0;
  const auto field = [&]() {
    while (pos < data.size() && std::isspace(data[pos])) ++pos;
    std::string s;
    while (pos < data.size() && !std::isspace(data[pos])) s += static_cast<char>(data[pos++]);
    return s;
  };
  if (field() != "P6") return std::nullopt;
  Shot shot;
  shot.width = std::atoi(field().c_str());
  shot.height = std::atoi(field().c_str());
  if (field() != "255") return std::nullopt;
  ++pos;
  if (data.size() - pos < static_cast<std::size_t>(shot.width) * shot.height * 3) return std::nullopt;
  shot.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(pos), data.end());
  return shot;
}

void clearDisplayEnvironment() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
}

using test::ch;
using test::keyDown;
using test::textInput;

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    QUINDORA_NEEDS(onPath("Xvfb"), "Xvfb", "xvfb");
    ASSERT_TRUE(server_.start("1280x1024x24"));
    clearDisplayEnvironment();
    setenv("DISPLAY", server_.display().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Dead keys compose by the locale's rules, whatever the tester's is.
    setenv("LC_ALL", "C.UTF-8", 1);
    std::string error;
    backend_ = SdlBackend::open(error);
    ASSERT_TRUE(backend_) << error;
  }
  void TearDown() override { backend_.reset(); }

  // Lets the window answer what the X server sends it until `done` holds;
  // only a hang takes the 30 s.
  bool waitUntil(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + 30s;
    while (!done()) {
      if (Clock::now() > deadline) return false;
      backend_->sleepSlice();
    }
    return true;
  }

  // The window has the keyboard, as the X server sees it.
  void focus() {
    SDL_RaiseWindow(backend_->window());
    SDL_SetWindowInputFocus(backend_->window());
    ASSERT_TRUE(waitUntil([&] { return SDL_GetKeyboardFocus() == backend_->window(); })) << "no keyboard focus";
  }

  // Exactly this input, however long a busy machine takes to deliver it,
  // and nothing after it.
  void expectInput(const std::vector<InputEvent>& expected) {
    EXPECT_EQ(collect(expected.size(), 30s), expected);
    EXPECT_EQ(collect(1, 300ms), std::vector<InputEvent>{});
  }

  // Input arriving within `wait`, until `count` events.
  std::vector<InputEvent> collect(std::size_t count, std::chrono::milliseconds wait) {
    std::vector<InputEvent> got;
    const auto deadline = Clock::now() + wait;
    while (got.size() < count && Clock::now() < deadline) {
      if (auto e = backend_->pollEvent()) {
        got.push_back(*e);
      } else {
        backend_->sleepSlice();
      }
    }
    return got;
  }

  Shot shoot() {
    std::optional<Shot> shot = screenshot(server_.display());
    if (!shot) ADD_FAILURE() << "no screenshot from ImageMagick's import";
    return shot.value_or(Shot{});
  }

  // The screen once it shows `screen` (or as it stands after 30 s): the
  // X server shows a present when it has taken it in.
  Shot shootShowing(const ScreenModel& screen) {
    Shot shot;
    waitUntil([&] {
      shot = shoot();
      return wrongPixels(screen, shot, nullptr) == 0;
    });
    return shot;
  }

  // Where the picture at factor 2 is not the model's pixels, the mark's
  // cell inverted; the first few go to `report`.
  int wrongPixels(const ScreenModel& screen, const Shot& shot, std::vector<std::string>* report) {
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(backend_->window(), &wx, &wy);
    std::optional<Cell> mark = screen.mark();
    int wrong = 0;
    for (int y = 0; y < 960; ++y) {
      for (int x = 0; x < 1280; ++x) {
        const int sx = x / 2, sy = y / 2;
        const bool marked = mark && sx / 8 == mark->column - 1 && sy / 16 == mark->row - 1;
        const Colour want = colour(screen.pixel(sx, sy) ^ (marked ? 15 : 0));
        if (shot.at(wx + x, wy + y) != want && wrong++ < 5 && report) {
          std::ostringstream line;
          line << "at " << x << "," << y << ": " << shot.at(wx + x, wy + y) << " not " << want;
          report->push_back(line.str());
        }
      }
    }
    return wrong;
  }

  // The whole picture at factor 2 must be the model's pixels, the mark's
  // cell inverted.
  void expectShows(const ScreenModel& screen, const Shot& shot) {
    std::vector<std::string> report;
    EXPECT_EQ(wrongPixels(screen, shot, &report), 0);
    for (const std::string& line : report) ADD_FAILURE() << line;
  }

  PrivateXServer server_;
  std::unique_ptr<SdlBackend> backend_;
};

TEST_F(WindowTest, OpensAtTheLargestWholeFactor) {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(backend_->window(), &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
  EXPECT_STREQ(SDL_GetWindowTitle(backend_->window()), "Quindora");
  // Plain memory, not a hidden GL renderer.
  EXPECT_EQ(SDL_GetRenderer(backend_->window()), nullptr);
}

// A message sent to an X window that is gone, as SDL's wakeup from its
// audio thread may be: the X server answers BadWindow, and the window goes
// on (Xlib's own handler would print the error and end the process).
TEST_F(WindowTest, OutlivesAMessageToAWindowThatIsGone) {
  ASSERT_TRUE(test::sendToAWindowThatIsGone(server_.display()));
  backend_->startTone(440, 1);
  EXPECT_TRUE(waitUntil([&] { return !backend_->toneSounding(); }));
}

TEST_F(WindowTest, ShowsThePixelsAndTheMarkInverted) {
  QUINDORA_NEEDS(onPath("import"), "import", "imagemagick");
  ScreenModel screen;
  ASSERT_TRUE(screen.fillBox(36, 40, 45, 50, 12));  // across the mark's cell
  ASSERT_TRUE(screen.drawBox(0, 0, 639, 479, 10));
  screen.setMark(Cell{3, 5});
  backend_->present(screen, screen.takeDirty());
  expectShows(screen, shootShowing(screen));

  // Moving the mark alone repaints both cells, even when no row is said to
  // have changed.
  screen.setMark(Cell{10, 10});
  screen.takeDirty();
  backend_->present(screen, DirtySpan{});
  expectShows(screen, shootShowing(screen));

  // A changed row band is repainted, the rest left as it was.
  ASSERT_TRUE(screen.fillBox(600, 470, 639, 479, 14));
  screen.setMark(std::nullopt);
  backend_->present(screen, screen.takeDirty());
  expectShows(screen, shootShowing(screen));
}

TEST_F(WindowTest, CreditsModeFillsTheSameRectangleSharply) {
  QUINDORA_NEEDS(onPath("import"), "import", "imagemagick");
  ScreenModel screen;
  ASSERT_TRUE(screen.setMode(Mode::Mode640x200));
  ASSERT_TRUE(screen.fillBox(100, 0, 100, 199, 15));
  ASSERT_TRUE(screen.fillBox(300, 0, 639, 0, 9));
  ASSERT_TRUE(screen.fillBox(300, 199, 639, 199, 10));
  backend_->present(screen, screen.takeDirty());
  const Shot shot = shoot();
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(backend_->window(), &wx, &wy);
  for (int y = 0; y < 960; ++y) {
    ASSERT_EQ(shot.at(wx + 199, wy + y), kBlack) << y;
    ASSERT_EQ(shot.at(wx + 200, wy + y), colour(15)) << y;
    ASSERT_EQ(shot.at(wx + 201, wy + y), colour(15)) << y;
    ASSERT_EQ(shot.at(wx + 202, wy + y), kBlack) << y;
  }
  // Top and bottom source rows reach the picture's edges: 4:3, not 640x400.
  EXPECT_EQ(shot.at(wx + 800, wy), colour(9));
  EXPECT_EQ(shot.at(wx + 800, wy + 959), colour(10));
  EXPECT_EQ(shot.at(wx + 800, wy + 480), kBlack);
}

TEST_F(WindowTest, HandsOverQueuedInputInOrder) {
  for (SDL_Event e : {textInput("\xC3\xA9"), keyDown(SDLK_RETURN, SDL_SCANCODE_RETURN), textInput("\xE2\x82\xAC" "x"),
                      keyDown(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL)}) {
    SDL_PushEvent(&e);
  }
  expectInput({ch(0x82), ch(13), InputEvent::of(Key{}), ch('x'), ch(3)});

  // The close button during a pause: held for the next poll, given once.
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(backend_->window());
  SDL_PushEvent(&close);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  backend_->sleepSlice();
  EXPECT_EQ(backend_->pollEvent(), InputEvent::of(InputEvent::Type::Close));
  EXPECT_EQ(backend_->pollEvent(), std::nullopt);

  SDL_Event pause = keyDown(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_RCTRL);
  SDL_PushEvent(&pause);
  EXPECT_EQ(backend_->waitEvent(), InputEvent::of(InputEvent::Type::Break));
}

TEST_F(WindowTest, ReadsKeysTypedOnTheXServer) {
  QUINDORA_NEEDS(onPath("xdotool"), "xdotool", "xdotool");
  focus();
  const std::string x = "DISPLAY=" + server_.display() + " ";
  ASSERT_EQ(std::system((x + "xdotool key Return Delete F1 ctrl+c ctrl+Pause a").c_str()), 0);
  expectInput({ch(13), InputEvent::of(keys::extended(keys::kDelete)), InputEvent::of(keys::extended(keys::kF1)),
               ch(3), InputEvent::of(InputEvent::Type::Break), ch('a')});

  // Dead keys on the layouts Portuguese speakers use, typed as key codes
  // (physical keys) so that the layout, not xdotool, gives the symbol. The
  // input method composes as the user's locale says: a Brazilian one makes
  // 'c a c cedilla, as learners on US-International keyboards expect.
  QUINDORA_NEEDS(onPath("setxkbmap"), "setxkbmap", "x11-xkb-utils");
  struct Case {
    const char* locale;
    const char* layout;
    const char* keys;
    std::vector<InputEvent> input;
  };
  const std::vector<Case> cases = {
      // ABNT2: the key after L is ç; after P acute; after ç tilde, shifted circumflex.
      {"C.UTF-8", "br", "47 34 26 48 38 shift+48 32", {ch(0x87), ch(0x82), ch(0x84), ch(0x93)}},
      // US-International: ' acute, shift+6 circumflex, shift+` tilde; 'c is a
      // c with acute, which code page 860 lacks.
      {"C.UTF-8", "us -variant intl", "48 26 shift+15 32 shift+49 38 48 54",
       {ch(0x82), ch(0x93), ch(0x84), InputEvent::of(Key{})}},
      {"pt_BR.UTF-8", "us -variant intl", "48 54 48 26", {ch(0x87), ch(0x82)}},
  };
  std::string locale = "C.UTF-8";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + ", " + c.layout);
    if (c.locale != locale) {
      // Asked of setlocale: glibc's newlocale keeps its copy of LOCPATH.
      const bool present = test::LocaleForTest(LC_ALL, c.locale).active();
      QUINDORA_NEEDS(present, std::string("the ") + c.locale + " locale", "locales");
      // The input method takes the locale when the window opens.
      backend_.reset();
      setenv("LC_ALL", c.locale, 1);
      std::string error;
      backend_ = SdlBackend::open(error);
      ASSERT_TRUE(backend_) << error;
      focus();
      locale = c.locale;
    }
    // The new layout reaches the window before the keys typed after it:
    // the X server sends both, in order, on the one connection.
    ASSERT_EQ(std::system((x + "setxkbmap " + c.layout).c_str()), 0);
    ASSERT_EQ(std::system((x + "xdotool key " + c.keys).c_str()), 0);
    expectInput(c.input);
  }
}

TEST_F(WindowTest, F11GoesFullscreenAndBack) {
  ScreenModel screen;
  ASSERT_TRUE(screen.fillBox(0, 0, 0, 0, 14));
  backend_->present(screen, screen.takeDirty());

  SDL_Event f11 = keyDown(SDLK_F11, SDL_SCANCODE_F11);
  SDL_PushEvent(&f11);
  EXPECT_EQ(collect(1, 500ms), std::vector<InputEvent>{});  // not the program's key
  EXPECT_TRUE(SDL_GetWindowFlags(backend_->window()) & SDL_WINDOW_FULLSCREEN);
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(backend_->window(), &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1024);
  // Without a window manager the X server leaves the window where it was,
  // so look at what the backend drew rather than at the screen.
  SDL_Surface* surface = SDL_GetWindowSurface(backend_->window());
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->format->BytesPerPixel, 4);
  const auto drawn = [&](int px, int py) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + py * surface->pitch;
    Uint8 r, g, b;
    SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[px], surface->format, &r, &g, &b);
    return Colour{r, g, b};
  };
  EXPECT_EQ(drawn(0, 31), kBlack);  // the bar above the picture
  EXPECT_EQ(drawn(0, 32), colour(14));
  EXPECT_EQ(drawn(1, 33), colour(14));
  EXPECT_EQ(drawn(2, 34), kBlack);
  EXPECT_EQ(drawn(1279, 1023), kBlack);  // the bar below

  SDL_Event altEnter = keyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  SDL_PushEvent(&altEnter);
  EXPECT_EQ(collect(1, 500ms), std::vector<InputEvent>{});
  EXPECT_FALSE(SDL_GetWindowFlags(backend_->window()) & SDL_WINDOW_FULLSCREEN);
  SDL_GetWindowSizeInPixels(backend_->window(), &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
}

TEST_F(WindowTest, RepaintsWhenTheWindowIsShownAgain) {
  QUINDORA_NEEDS(onPath("import"), "import", "imagemagick");
  ScreenModel screen;
  ASSERT_TRUE(screen.fillBox(10, 10, 300, 200, 13));
  backend_->present(screen, screen.takeDirty());
  expectShows(screen, shootShowing(screen));
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(backend_->window(), &wx, &wy);
  SDL_HideWindow(backend_->window());
  // Gone from the screen (the black root shows) before it comes back.
  ASSERT_TRUE(waitUntil([&] { return shoot().at(wx + 100, wy + 100) == kBlack; }));
  SDL_ShowWindow(backend_->window());
  expectShows(screen, shootShowing(screen));
}

TEST_F(WindowTest, TonesLastTheirTicksAndTheBellIsNoTone) {
  ASSERT_TRUE(backend_->hasSound());
  const auto start = Clock::now();
  backend_->startTone(800, 2);  // 2 x 33/582.6 s = 113 ms
  EXPECT_TRUE(backend_->toneSounding());
  while (backend_->toneSounding() && Clock::now() - start < 2s) backend_->sleepSlice();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  // Never short; how close to 113 ms it ends is make bench's figure, as a
  // busy machine may wake the loop late.
  EXPECT_GE(took, 90);
  EXPECT_LE(took, 1000);

  backend_->bell();
  EXPECT_FALSE(backend_->toneSounding());
  backend_->startTone(440, 18);
  backend_->stopSound();
  const auto stopped = Clock::now();
  while (backend_->toneSounding() && Clock::now() - stopped < 5s) backend_->sleepSlice();
  EXPECT_LT(Clock::now() - stopped, 900ms);  // well inside the tone's 1 s
}

TEST_F(WindowTest, ShutsDownTwiceAndOpensAgain) {
  backend_->shutdown();
  backend_->shutdown();
  EXPECT_EQ(backend_->window(), nullptr);
  EXPECT_EQ(SDL_WasInit(0), 0u);
  EXPECT_EQ(backend_->pollEvent(), std::nullopt);
  EXPECT_EQ(backend_->waitEvent(), InputEvent::of(InputEvent::Type::Close));
  EXPECT_FALSE(backend_->toneSounding());
  ScreenModel screen;
  backend_->present(screen, screen.takeDirty());

  std::string error;
  auto again = SdlBackend::open(error);
  ASSERT_TRUE(again) << error;
  EXPECT_NE(again->window(), nullptr);
}

TEST(WindowBackend, FailsCleanlyWithoutADisplay) {
  // A display that no server can be on, whatever runs on the machine: a
  // socket path inside a folder of this test's own that holds no socket.
  char folder[] = "/tmp/quindora-no-display-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string unreachable = std::string(folder) + "/no-x-server/X0";
  for (const char* display : {static_cast<const char*>(nullptr), unreachable.c_str()}) {
    SCOPED_TRACE(display ? display : "no DISPLAY");
    clearDisplayEnvironment();
    if (display) setenv("DISPLAY", display, 1);
    std::string error;
    EXPECT_EQ(openWindowBackend(error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(SDL_WasInit(0), 0u);
  }
  rmdir(folder);
}

TEST(WindowBackend, RunsSilentlyWithoutASoundDevice) {
  QUINDORA_NEEDS(onPath("Xvfb"), "Xvfb", "xvfb");
  PrivateXServer server;
  ASSERT_TRUE(server.start("800x600x24"));
  clearDisplayEnvironment();
  setenv("DISPLAY", server.display().c_str(), 1);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  std::string error;
  auto backend = SdlBackend::open(error);
  const bool sound = backend && backend->hasSound();
  const std::string warning = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(backend) << error;
  EXPECT_FALSE(sound);
  EXPECT_NE(warning.find("sound"), std::string::npos) << warning;
  EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
  backend->startTone(800, 10);
  EXPECT_FALSE(backend->toneSounding());
  backend->bell();
  backend->stopSound();
  // The window is still there: 640x480 is the largest that fits 800x600.
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(backend->window(), &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

// The sound device failing while a tone sounds: SDL's disk driver writing
// into a pipe whose reader goes away. One warning, the tone over at once
// (the console waits for it), and silence from then on.
TEST(WindowBackend, GoesSilentWhenTheSoundDeviceFailsMidTone) {
  QUINDORA_NEEDS(onPath("Xvfb"), "Xvfb", "xvfb");
  PrivateXServer server;
  ASSERT_TRUE(server.start("800x600x24"));
  clearDisplayEnvironment();
  setenv("DISPLAY", server.display().c_str(), 1);

  char dir[] = "/tmp/quindora-sound-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string pipePath = std::string(dir) + "/speaker";
  ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
  const int reader = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::atomic<bool> reading{true};
  std::thread drain([&] {
    char buffer[8192];
    pollfd p{reader, POLLIN, 0};
    while (reading) {
      if (poll(&p, 1, 10) > 0 && read(reader, buffer, sizeof buffer) <= 0) usleep(2000);
    }
  });
  // A write into the abandoned pipe must fail, not kill the test.
  const auto previousPipeHandler = signal(SIGPIPE, SIG_IGN);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", pipePath.c_str(), 1);

  testing::internal::CaptureStderr();
  std::string error;
  auto backend = SdlBackend::open(error);
  bool soundAtFirst = false, soundingAtFirst = false;
  Clock::duration silentAfter{};
  if (backend) {
    soundAtFirst = backend->hasSound();
    backend->startTone(440, 100);  // 5.7 s
    for (int i = 0; i < 40; ++i) backend->sleepSlice();
    soundingAtFirst = backend->toneSounding();
    reading = false;
    drain.join();
    close(reader);
    const auto broken = Clock::now();
    while (backend->toneSounding() && Clock::now() - broken < 3s) backend->sleepSlice();
    silentAfter = Clock::now() - broken;
    backend->startTone(800, 10);
    EXPECT_FALSE(backend->toneSounding());
    backend->bell();
    backend->stopSound();
    for (int i = 0; i < 10; ++i) backend->sleepSlice();
    EXPECT_FALSE(backend->hasSound());
  } else {
    reading = false;
    drain.join();
    close(reader);
  }
  const std::string log = testing::internal::GetCapturedStderr();
  signal(SIGPIPE, previousPipeHandler);
  unsetenv("SDL_DISKAUDIOFILE");
  unlink(pipePath.c_str());
  rmdir(dir);

  ASSERT_TRUE(backend) << error;
  ASSERT_TRUE(soundAtFirst);
  EXPECT_TRUE(soundingAtFirst);
  EXPECT_LT(silentAfter, 4s);  // the tone had 5.7 s to go
  // SDL's disk driver announces itself ("CRITICAL: ..."); the rest is ours.
  std::vector<std::string> ours;
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t end = std::min(log.find('\n', start), log.size());
    const std::string line = log.substr(start, end - start);
    if (line.rfind("CRITICAL: ", 0) != 0 && !line.empty()) ours.push_back(line);
    start = end + 1;
  }
  EXPECT_EQ(ours, std::vector<std::string>{"quindora: the sound device stopped working; running silently"}) << log;
}

}  // namespace
}  // namespace quindora
