// Loading a course file from disk, refusing what is not one before reading it.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "content/course_file/course_file.h"
#include "po/messages.h"

namespace quindora {

LoadedFile loadCourseFile(const std::string& path) {
  LoadedFile loaded;
  auto fail = [&](int error) {
    loaded.failure = messageText(_("cannot read %s: %s"), path.c_str(), std::strerror(error));
    return loaded;
  };
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return fail(errno);
  struct stat status {};
  if (fstat(fileno(file), &status) != 0) {
    const int error = errno;
    std::fclose(file);
    return fail(error);
  }
  if (S_ISDIR(status.st_mode)) {
    std::fclose(file);
    loaded.failure = messageText(_("%s is a folder, not a course file"), path.c_str());
    return loaded;
  }
  // Reads one byte past the limit, so that a file that grew is still refused.
  std::string bytes;
  char buffer[65536];
  std::size_t got = 0;
  while (bytes.size() <= kCourseFileLimit && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
  }
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) return fail(error);
  loaded.bytes = std::move(bytes);
  return loaded;
}

}  // namespace quindora
