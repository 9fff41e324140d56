// The program's own lines, outside the tutor's screens, in the user's
// language. `_("...")` marks a message for xgettext and gives it from the
// catalogue of the text domain "quindora" (po/), which each native main
// binds; without a catalogue, or in the C locale, the message is the English
// it is written in. A message is a whole sentence: what varies goes in
// through printf's placeholders (messageText), never by gluing pieces.
// Included by sources only: `_` must not reach a header another one reads.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#ifdef __EMSCRIPTEN__
// The browser edition has no catalogues to bind: its page is Portuguese,
// and so are the messages it shows (a course file's problems), from a table
// the build makes of pt_BR.po (web_messages.py); any other stays as written.
namespace quindora {
[[gnu::format_arg(1)]] const char* webMessage(const char* text);
}
#define _(text) ::quindora::webMessage(text)
#else
#include <libintl.h>
#define _(text) dgettext(QUINDORA_TEXT_DOMAIN, text)
#endif

#define QUINDORA_TEXT_DOMAIN "quindora"

namespace quindora {

// FORMAT with its placeholders filled, as printf would write it. The
// compiler checks the arguments against the message as written in the source.
// The messages hold %s, %d, %zu and %% only (tests/messages/catalogue.sh
// holds the catalogues to them), read here rather than by the C library's
// printf, whose floating-point half would grow the browser edition's download.
[[gnu::format(printf, 1, 2)]] inline std::string messageText(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text;
  for (const char* c = format; *c != '\0'; ++c) {
    if (*c != '%') {
      text += *c;
    } else if (c[1] == 's') {
      const char* value = va_arg(args, const char*);
      text += value != nullptr ? value : "(null)";
      ++c;
    } else if (c[1] == 'd') {
      text += std::to_string(va_arg(args, int));
      ++c;
    } else if (c[1] == 'z' && c[2] == 'u') {
      text += std::to_string(va_arg(args, std::size_t));
      c += 2;
    } else if (c[1] == '%') {
      text += '%';
      ++c;
    } else {
      text += *c;  // not a placeholder the messages use: left as written
    }
  }
  va_end(args);
  return text;
}

}  // namespace quindora
