// quindora-bench-course-file REPEATS: times reading and checking a course
// file of 99 frames, as `quindora --check` and `quindora FILE` do: every
// frame of three rows with three blanks (so two follow-ups each, 297
// records), accents, an alternate and a follow-up with its own text.
// Beside it, the shipped course (54 frames), given as the file's path.
// Prints "NINETY_NINE_MS SHIPPED_MS BYTES", medians of REPEATS reads.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/course_file/course_file.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ninetyNineFrames() {
  std::string text =
      "Curso Quindora\n\nInstituição: ESCOLA DE TESTES\nDisciplina: Noventa e nove quadros\n"
      "Professor: Ana\n\n";
  for (int i = 1; i <= 99; ++i) {
    text += "# " + std::to_string(i) + "\n";
    text += "Quando a luz é forte, a pupila se contrai: a luz é o [estímulo/causa] e a\n";
    text += "contração da pupila é a [resposta] que ela elicia; a relação entre as duas\n";
    text += "é um [reflexo], como tantos outros que o organismo tem desde o nascimento.\n";
    if (i % 10 == 0) {
      text += "Reforço a:\nA luz é o estímulo, e a contração da pupila é a [resposta] que ela elicia;\n";
      text += "a relação entre as duas é um [reflexo].\n";
    }
    text += "\n";
  }
  return text + "Mensagem final:\nFim do curso de noventa e nove quadros.\nMUITO BEM!\n";
}

double medianMilliseconds(int repeats, const std::string& bytes) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    const auto start = Clock::now();
    const quindora::CourseReading reading = quindora::readCourseFile(bytes);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!reading.course) {
      std::fprintf(stderr, "quindora-bench-course-file: the course has problems: %s\n",
                   reading.problems.empty() ? "" : reading.problems.front().message.c_str());
      std::exit(2);
    }
  }
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc == 3 ? std::atoi(argv[1]) : 0;
  if (repeats <= 0) {
    std::fprintf(stderr, "usage: quindora-bench-course-file REPEATS SHIPPED_COURSE\n");
    return 2;
  }
  const quindora::LoadedFile shipped = quindora::loadCourseFile(argv[2]);
  if (!shipped.bytes) {
    std::fprintf(stderr, "quindora-bench-course-file: %s\n", shipped.failure.c_str());
    return 2;
  }
  const std::string course = ninetyNineFrames();
  // Untimed reads first: the first allocations fault in the heap.
  medianMilliseconds(5, course);
  const double ninetyNine = medianMilliseconds(repeats, course);
  const double builtIn = medianMilliseconds(repeats, *shipped.bytes);
  std::printf("%.3f %.3f %zu\n", ninetyNine, builtIn, course.size());
  return 0;
}
