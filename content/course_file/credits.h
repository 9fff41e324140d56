// The course's fields ("Instituição: ...") and the credits screen's
// thirteen texts made from them, each in the room the screen gives it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/course_file/course_file.h"
#include "content/course_file/passage.h"

namespace quindora {

struct CourseField {
  int id = 0;            // its place in the list of fields
  std::string_view name; // as the teacher wrote it ("Professora"), UTF-8
  std::string value;     // code page 860, spaces as one
  int line = 0;
  int column = 0;        // of the value
};

// The field a line names before its colon ("Área: ..."), as its id; also
// tells where the value begins and the name in the spelling the line uses
// ("Professora" is "Professor"). Case and accents do not matter.
std::optional<int> fieldNamed(const SourceLine& line, std::size_t* valueAt, std::string_view* name = nullptr);

// Every field's name, as the guide writes them, between commas.
std::string fieldNames();

// The thirteen credits texts from the fields given; what does not fit or
// is missing goes to `problems`. `title` gets the course's title.
std::array<std::string, 13> creditsOf(const std::vector<CourseField>& fields, std::string& title,
                                      std::vector<CourseProblem>& problems);

}  // namespace quindora
