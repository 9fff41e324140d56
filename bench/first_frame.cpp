// quindora-bench-first-frame: how long a window program takes from its
// start until its first frame that is not all black is on the screen.
//   quindora-bench-first-frame CLASS TIMEOUT_SECONDS PROGRAM [ARGUMENT...]
// Starts PROGRAM, waits for a top-level window of class name CLASS to be
// mapped, then reads its pixels back from the X server about once a
// millisecond until one is lit. Prints "MS LOOK_MS": the milliseconds from
// just before the start to the look that saw the lit frame, and the mean
// milliseconds between looks, the most that the first figure can be late.
// Then ends PROGRAM (SIGTERM, SIGKILL after 2 s). PROGRAM's own output
// goes to our standard error. Exits 1, naming why,
// when PROGRAM ends or the time runs out first.
// The X server's root must be black (Xvfb -br): a window that has drawn
// nothing yet shows what lies under it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void sleepMs(long ms) {
  timespec t{0, ms * 1'000'000L};
  nanosleep(&t, nullptr);
}

// A window that goes away between two looks is not an error here: the
// failed read shows as a null image.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

bool hasClass(Display* display, Window window, const char* name) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  const bool same = hint.res_name && std::strcmp(hint.res_name, name) == 0;
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return same;
}

// Reads a window's pixels back through shared memory, a copy on the
// server's side rather than megabytes through the socket, so that one look
// takes about a millisecond.
class WindowReader {
 public:
  explicit WindowReader(Display* display) : display_(display) {}
  WindowReader(const WindowReader&) = delete;
  WindowReader& operator=(const WindowReader&) = delete;
  ~WindowReader() { release(); }

  // True when any pixel of the window's visible part is not black.
  bool isLit(Window window) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display_, window, &a) || a.map_state != IsViewable) return false;
    // Only what is on the screen can be read back.
    const int w = std::min(a.width, WidthOfScreen(a.screen) - std::max(a.x, 0));
    const int h = std::min(a.height, HeightOfScreen(a.screen) - std::max(a.y, 0));
    if (w <= 0 || h <= 0) return false;
    if (!image_ || image_->width != w || image_->height != h) {
      release();
      if (!allocate(a, w, h)) return false;
    }
    if (!XShmGetImage(display_, window, image_, 0, 0, AllPlanes)) return false;
    const unsigned long colour = image_->red_mask | image_->green_mask | image_->blue_mask;
    for (int y = 0; y < image_->height; ++y) {
      if (image_->bits_per_pixel == 32) {
        const auto mask = static_cast<std::uint32_t>(colour);
        const char* line = image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line;
        for (int x = 0; x < image_->width; ++x) {
          std::uint32_t pixel;
          std::memcpy(&pixel, line + static_cast<std::ptrdiff_t>(x) * 4, 4);
          if (pixel & mask) return true;
        }
      } else {
        for (int x = 0; x < image_->width; ++x) {
          if (XGetPixel(image_, x, y) & colour) return true;
        }
      }
    }
    return false;
  }

 private:
  bool allocate(const XWindowAttributes& a, int w, int h) {
    image_ = XShmCreateImage(display_, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr, &segment_,
                             static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (!image_) return false;
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * image_->height,
                            IPC_CREAT | 0600);
    if (segment_.shmid < 0) {
      XDestroyImage(image_);
      image_ = nullptr;
      return false;
    }
    segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    segment_.readOnly = False;
    XShmAttach(display_, &segment_);
    XSync(display_, False);
    // Gone by itself once both sides have let go, even if we are killed.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    return true;
  }

  void release() {
    if (!image_) return;
    XShmDetach(display_, &segment_);
    XSync(display_, False);
    shmdt(segment_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
  }

  Display* display_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
};

void endProgram(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    sleepMs(10);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s CLASS TIMEOUT_SECONDS PROGRAM [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  const char* className = argv[1];
  const double timeoutMs = std::atof(argv[2]) * 1e3;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "quindora-bench-first-frame: cannot open the display\n");
    return 1;
  }
  if (!XShmQueryExtension(display)) {
    std::fprintf(stderr, "quindora-bench-first-frame: the X server has no shared memory extension\n");
    return 1;
  }
  XSetErrorHandler(&ignoreXError);
  // Top-level windows are the root's children: their mapping is reported here.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const double start = nowMs();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 1;
  }
  if (pid == 0) {
    close(ConnectionNumber(display));
    // Our standard output carries only the figures.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    execvp(argv[3], argv + 3);
    std::perror(argv[3]);
    _exit(127);
  }

  WindowReader reader(display);
  Window window = 0;
  double firstLook = 0;
  long looks = 0;
  std::string failure;
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (!window && event.type == MapNotify && hasClass(display, event.xmap.window, className)) {
        window = event.xmap.window;
      }
    }
    if (window) {
      const double look = nowMs();
      if (looks == 0) firstLook = look;
      if (reader.isLit(window)) {
        const double spacing = looks > 0 ? (look - firstLook) / static_cast<double>(looks) : 0.0;
        std::printf("%.1f %.2f\n", look - start, spacing);
        std::fflush(stdout);
        break;
      }
      ++looks;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "quindora-bench-first-frame: %s ended before its first frame\n", argv[3]);
      return 1;
    }
    if (nowMs() - start > timeoutMs) {
      failure = window ? "its window stayed black" : "no window of class " + std::string(className) + " appeared";
      break;
    }
    sleepMs(1);
  }
  endProgram(pid);
  if (!failure.empty()) {
    std::fprintf(stderr, "quindora-bench-first-frame: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}
