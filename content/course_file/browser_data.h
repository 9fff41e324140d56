// What the browser's page and SCORM package need of a sound course, as
// JSON: the build writes it for make_site.py, the workshop's checker hands
// it to the page (one reader of the course in every edition).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/course_file/course_file.h"

namespace quindora {

// TEXT as a JSON string (UTF-8 kept, control characters escaped).
std::string jsonString(std::string_view text);

// {"title": the course's title, "frames": [[id, answer, alternate or ""], ...]
// in table order, "labels": {label as shown: id}}, read back from the
// course's frame table; nothing when the reading has no course or its table
// does not read back.
std::optional<std::string> courseBrowserData(const CourseReading& reading);

}  // namespace quindora
