// The tutor's one case rule, for replies, answers and panel keys.
#pragma once

#include <string>
#include <string_view>

namespace quindora {

// "a" to "z" become capitals; every other byte, accented letters too, stays.
std::string upperCase(std::string_view text);

}  // namespace quindora
