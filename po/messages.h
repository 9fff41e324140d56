// The program's own lines, outside the tutor's screens, in the user's
// language. `_("...")` marks a message for xgettext and gives it from the
// catalogue of the text domain "quindora" (po/), which each native main
// binds; without a catalogue, or in the C locale, the message is the English
// it is written in. A message is a whole sentence: what varies goes in
// through printf's placeholders (messageText), never by gluing pieces.
// Included by sources only: `_` must not reach a header another one reads.
#pragma once

#include <cstdarg>
#include <cstdio>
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
[[gnu::format(printf, 1, 2)]] inline std::string messageText(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

}  // namespace quindora
