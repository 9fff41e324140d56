#include "app/native/users_language.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>

#include "po/messages.h"

namespace quindora {

std::string catalogueDirectory(const std::string& program) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::path(program).parent_path();
  if (!program.empty() && fs::equivalent(folder, QUINDORA_BUILD_DIR, error)) return QUINDORA_BUILD_LOCALEDIR;
  // Installed: where the locale directory is from the program's own (the
  // .deb installs under another prefix than the build was configured with).
  if (!program.empty()) return (folder / QUINDORA_LOCALEDIR_FROM_BINDIR).lexically_normal().string();
  return QUINDORA_LOCALEDIR;
}

void speakUsersLanguage() {
  std::setlocale(LC_MESSAGES, "");
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  bindtextdomain(QUINDORA_TEXT_DOMAIN, catalogueDirectory(error ? std::string() : program.string()).c_str());
}

}  // namespace quindora
