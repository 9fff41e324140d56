#include "backends/terminal/terminal_backend.h"
#include "backends/terminal/terminal.h"

// Curses' function-like macros (erase, clear, move...) would capture the
// standard containers' members of the same names.
#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <span>

#include "backends/terminal/size_notice.h"
#include "backends/terminal/terminal_colours.h"
#include "backends/terminal/terminal_keys.h"
#include "po/messages.h"

namespace quindora {
namespace {

using Clock = std::chrono::steady_clock;

// Esc alone is a key: wait only briefly for the rest of a key sequence.
constexpr int kEscapeDelayMilliseconds = 25;

// A terminfo string without its padding ("$<5>"), which only tputs reads.
std::string withoutPadding(const char* capability) {
  std::string out;
  for (const char* p = capability; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// What curses sent at start, undone: keypad, attributes, cursor, alternate screen.
std::string resetSequences() {
  std::string reset;
  for (const char* name : {"rmkx", "sgr0", "cnorm", "rmcup"}) {
    const char* s = tigetstr(name);
    if (s && s != reinterpret_cast<char*>(-1)) reset += withoutPadding(s);
  }
  return reset;
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open(std::string& error) {
  return openOrExplain(std::unique_ptr<TerminalBackend>(new TerminalBackend()), error);
}

BackendCandidate terminalCandidate() {
  // TRANSLATORS: %s is why the window did not open ("cannot open the window: ...").
  return {[](const std::string& failure) { return messageText(_("%s; using the terminal"), failure.c_str()); },
          &TerminalBackend::absence,
          [](std::string& error) -> std::unique_ptr<Backend> { return TerminalBackend::open(error); }};
}

std::optional<std::string> TerminalBackend::absence() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return std::nullopt;
  return _("standard input and output are not both a terminal");
}

bool TerminalBackend::start(std::string& error) {
  if (tcgetattr(STDIN_FILENO, &shellModes_) != 0) {
    error = messageText(_("cannot read the terminal's modes: %s"), std::strerror(errno));
    return false;
  }
  // Before curses starts: it then leaves these signals to us.
  if (!signals_.open(error)) return false;

  const char* term = std::getenv("TERM");
  terminal_ = newterm(nullptr, stdout, stdin);
  if (!terminal_) {
    error = term ? messageText(_("cannot drive the terminal (TERM=%s)"), term)
                 : std::string(_("cannot drive the terminal (TERM is not set)"));
    return false;
  }
  set_term(terminal_);
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  style_ = utf8_ ? LineStyle::Unicode : LineStyle::Ascii;

  // Raw: Ctrl+C, Ctrl+Z and Ctrl+S are keys like the others.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  leaveok(stdscr, TRUE);
  set_escdelay(kEscapeDelayMilliseconds);
  curs_set(0);  // the mark shows where typing goes
  if (has_colors() && start_color() == OK) colours_ = COLORS >= 16 ? 16 : 8;
  signals_.armCrashRestore(shellModes_, resetSequences());

  lines_ = LINES;
  columns_ = COLS;
  werase(stdscr);
  wrefresh(stdscr);
  return true;
}

TerminalBackend::~TerminalBackend() { shutdown(); }

void TerminalBackend::shutdown() {
  if (terminal_) {
    signals_.disarm();
    curs_set(1);
    endwin();
    delscreen(terminal_);
    terminal_ = nullptr;
  }
  signals_.close();
}

// --- Screen ---------------------------------------------------------------

bool TerminalBackend::fits() const { return COLS >= ScreenModel::kColumns && LINES >= rows_; }

void TerminalBackend::present(const ScreenModel& screen, DirtySpan changed) {
  if (!terminal_) return;
  const int rows = screen.rows();
  const bool all = rows != rows_;
  if (all) {
    rows_ = rows;
    cells_.assign(static_cast<std::size_t>(rows) * ScreenModel::kColumns, TermCell{});
  }
  std::vector<bool> redo = all ? std::vector<bool>(static_cast<std::size_t>(rows) + 1, true)
                               : rowsToDerive(changed, screen.cellHeight(), rows);
  for (const std::optional<Cell>& m : {mark_, screen.mark()}) {
    if (m && m->row >= 1 && m->row <= rows) redo[static_cast<std::size_t>(m->row)] = true;
  }
  mark_ = screen.mark();
  for (int r = 1; r <= rows; ++r) {
    if (!redo[static_cast<std::size_t>(r)]) continue;
    deriveRow(screen, r, style_,
              std::span<TermCell, ScreenModel::kColumns>(&cells_[static_cast<std::size_t>(r - 1) * ScreenModel::kColumns],
                                                         ScreenModel::kColumns));
  }

  if (!fits()) {
    if (!noticeShown_ || all) showNotice();
    return;
  }
  if (all || noticeShown_) {
    paintAll();
  } else {
    for (int r = 1; r <= rows; ++r) {
      if (redo[static_cast<std::size_t>(r)]) paintRow(r);
    }
  }
  wrefresh(stdscr);
}

int TerminalBackend::colourPair(int fg, int bg) {
  int& pair = pairs_[static_cast<std::size_t>(fg * 16 + bg)];
  if (pair < 0) {
    // Pairs are made as the screen needs them: few combinations occur, and
    // an 8-colour terminal may have fewer pairs than there are combinations.
    if (nextPair_ < COLOR_PAIRS && init_pair(static_cast<short>(nextPair_), static_cast<short>(fg), static_cast<short>(bg)) == OK) {
      pair = nextPair_++;
    } else {
      pair = 0;
    }
  }
  return pair;
}

void TerminalBackend::paintRow(int row) {
  for (int column = 1; column <= ScreenModel::kColumns; ++column) {
    const TermCell& c = cells_[static_cast<std::size_t>(row - 1) * ScreenModel::kColumns + static_cast<std::size_t>(column - 1)];
    attr_t attributes = A_NORMAL;
    int pair = 0;
    if (colours_ > 0) {
      const TerminalInk ink = foregroundInk(c.fg, colours_);
      pair = colourPair(ink.colour, backgroundColour(c.bg, colours_));
      if (ink.bold) attributes |= A_BOLD;
    } else {
      // Without colours: bright text bold, filled areas inverted.
      if (c.fg >= 8) attributes |= A_BOLD;
      if (c.bg != 0) attributes |= A_REVERSE;
    }
    if (c.reverse) attributes ^= A_REVERSE;

    wchar_t ch = static_cast<wchar_t>(c.ch);
    if (!utf8_ && c.ch >= 128) {
      // A character the locale's charset lacks shows as "?".
      char bytes[MB_LEN_MAX];
      std::mbstate_t state{};
      if (std::wcrtomb(bytes, ch, &state) == static_cast<std::size_t>(-1)) ch = L'?';
    }
    const wchar_t text[2] = {ch, L'\0'};
    cchar_t cell;
    setcchar(&cell, text, attributes, static_cast<short>(pair), nullptr);
    // The bottom right cell reports ERR (the cursor cannot move on) but is drawn.
    mvwadd_wch(stdscr, row - 1, column - 1, &cell);
  }
}

void TerminalBackend::paintAll() {
  noticeShown_ = false;
  werase(stdscr);
  for (int r = 1; r <= rows_; ++r) paintRow(r);
}

void TerminalBackend::showNotice() {
  noticeShown_ = true;
  werase(stdscr);
  const std::vector<std::wstring> lines = sizeNotice(ScreenModel::kColumns, rows_, COLS, LINES, utf8_);
  for (int i = 0; i < static_cast<int>(lines.size()) && i < LINES; ++i) {
    mvwaddnwstr(stdscr, i, 0, lines[static_cast<std::size_t>(i)].c_str(), COLS);
  }
  wrefresh(stdscr);
}

void TerminalBackend::resized(bool always) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  if (!always && LINES == lines_ && COLS == columns_) return;
  lines_ = LINES;
  columns_ = COLS;
  // The terminal may have moved what it showed: send the whole picture.
  clearok(curscr, TRUE);
  if (rows_ == 0) {
    wrefresh(stdscr);
  } else if (fits()) {
    paintAll();
    wrefresh(stdscr);
  } else {
    showNotice();
  }
}

// --- Input ----------------------------------------------------------------

void TerminalBackend::takeSignals() {
  const TerminalSignals::Arrived arrived = signals_.take();
  if (arrived.end) queueClose();
  if (arrived.resize && terminal_) resized(true);
}

void TerminalBackend::readKeys() {
  if (!terminal_ || !keyboardOpen_) return;
  for (;;) {
    wint_t code = 0;
    const int status = wget_wch(stdscr, &code);
    if (status == ERR) return;
    const TerminalInput in = translateTerminalKey(status, static_cast<unsigned>(code));
    if (in.resized) resized(false);
    if (in.event) queue(*in.event);
  }
}

void TerminalBackend::drainDevice() {
  takeSignals();
  readKeys();
}

void TerminalBackend::waitForDevice(std::optional<std::chrono::milliseconds> timeout) {
  pollfd fds[2] = {{signals_.fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  const nfds_t count = keyboardOpen_ ? 2 : 1;
  const int n = poll(fds, count, timeout ? static_cast<int>(timeout->count()) : -1);
  if (n <= 0) return;  // the time is up, or a signal came (its byte is in the pipe)
  if (keyboardOpen_ && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) {
    // The terminal has gone: nothing more will be typed.
    readKeys();
    keyboardOpen_ = false;
    queueClose();
  }
}

// --- Clock and speaker ----------------------------------------------------

void TerminalBackend::startTone(double, double ticks) {
  bell();
  toneEnd_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(ticks, 0.0) * kSecondsPerToneTick));
}

bool TerminalBackend::toneSounding() { return Clock::now() < toneEnd_; }

void TerminalBackend::bell() {
  if (terminal_) beep();
}

void TerminalBackend::stopSound() { toneEnd_ = Clock::time_point{}; }

}  // namespace quindora
