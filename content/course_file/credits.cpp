/*
 * Recognises a course's fields by the name before the colon and lays their values out as the
 * strings of the credits screen. One table gives each field its folded name, its shown name, its
 * room and its alignment; the ids index it. fieldNamed finds the id and the place of the value
 * while the file is read, and creditsOf later takes the collected fields together, reporting what
 * is too long, missing or out of place.
 */
#include "content/course_file/credits.h"

#include <cstddef>

#include "console/codepage/codepage860.h"
#include "content/course_file/replies.h"
#include "po/messages.h"

namespace quindora {
namespace {

enum class Align { Left, Centre };

struct FieldRule {
  std::string_view key;   // as typed: lower case, no accents
  std::string_view name;  // as written in the guide
  int room;               // characters the screen has for it
  Align align;
};

// In the order of the credits screen's lines.
enum FieldId {
  // These ids index kFields and the array of given fields, so a new one needs its row at the same
  // place in the table, before kFieldCount.
  kInstitution, kArea, kTeam, kTitle, kCode, kTeacher, kAuthors, kBook, kEdition, kFirstVersion,
  kReformulation, kProgram, kFieldCount
};

constexpr FieldRule kFields[kFieldCount] = {
    {"instituicao", "Instituição", 41, Align::Centre},
    {"area", "Área", 22, Align::Centre},
    {"equipe", "Equipe", 31, Align::Centre},
    {"disciplina", "Disciplina", 24, Align::Left},
    {"codigo", "Código", 9, Align::Centre},
    {"professor", "Professor", 21, Align::Left},
    {"autores do livro", "Autores do livro", 27, Align::Left},
    {"livro", "Livro", 27, Align::Left},
    {"edicao do livro", "Edição do livro", 31, Align::Left},
    {"versao original", "Versão original", 65, Align::Left},
    {"reformulacao", "Reformulação", 72, Align::Left},
    {"nome do programa", "Nome do programa", 6, Align::Centre},
};
// The feminine and the singular a teacher writes for a field's name.
struct OtherSpelling {
  std::string_view key;
  int id;
  std::string_view name;
};
constexpr OtherSpelling kOtherSpellings[] = {
    {"professora", kTeacher, "Professora"},
    {"autor do livro", kAuthors, "Autor do livro"},
    {"autora do livro", kAuthors, "Autora do livro"},
    {"autoras do livro", kAuthors, "Autoras do livro"},
};

// The second line of "Versão original".
constexpr int kFirstVersionSecondRoom = 56;

std::string placed(const std::string& text, int room, Align align) {
  const int spare = room - static_cast<int>(text.size());
  // Text that is too long comes back uncut; the caller reports it.
  if (spare <= 0) return text;
  // An odd space goes after the text: 6 characters centred in 9 leave 3 spare, 1 before and 2
  // after.
  const int before = align == Align::Centre ? spare / 2 : 0;
  return std::string(static_cast<std::size_t>(before), ' ') + text +
         std::string(static_cast<std::size_t>(spare - before), ' ');
}

}  // namespace

std::optional<int> fieldNamed(const SourceLine& line, std::size_t* valueAt, std::string_view* name) {
  const std::size_t colon = line.bytes.find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string key;
  for (char c : typedForm(line.bytes.substr(0, colon))) {
    // The same squeezing as in nameBeforeColon, so spaces around or inside the name do not matter.
    if (c == ' ' && (key.empty() || key.back() == ' ')) continue;
    key += c;
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();
  std::optional<int> found;
  std::string_view spelling;
  for (int id = 0; id < kFieldCount && !found; ++id) {
    if (key == kFields[id].key) {
      found = id;
      spelling = kFields[id].name;
    }
  }
  for (const OtherSpelling& other : kOtherSpellings) {
    // The main names go first; these are compared only when none of them matched, and map to the
    // same ids.
    if (!found && key == other.key) {
      found = other.id;
      spelling = other.name;
    }
  }
  if (!found) return std::nullopt;
  std::size_t at = colon + 1;
  while (at < line.bytes.size() && line.bytes[at] == ' ') ++at;
  // Either pointer may be null, and both targets stay untouched when no field is found.
  if (valueAt) *valueAt = at;
  if (name) *name = spelling;
  return found;
}

std::string fieldNames() {
  std::string names;
  for (const FieldRule& field : kFields) {
    if (!names.empty()) names += ", ";
    names += field.name;
  }
  return names;
}

std::array<std::string, 13> creditsOf(const std::vector<CourseField>& fields, std::string& title,
                                      std::vector<CourseProblem>& problems) {
  const CourseField* given[kFieldCount] = {};
  // Keeps pointers into `fields`, which must stay as it is during the call. CourseBuilder::field
  // lets each id in once, so nothing is overwritten.
  for (const CourseField& field : fields) given[field.id] = &field;

  // Reports a text over its room as well as returning it, so asking twice for one id would tell
  // the problem twice.
  auto value = [&](int id) -> std::string {
    if (!given[id]) return {};
    const CourseField& field = *given[id];
    const int room = kFields[id].room;
    const int length = static_cast<int>(field.value.size());
    // "Versão original" has two lines of the screen and is measured word by word further down.
    if (id != kFirstVersion && length > room) {
      const std::string name(field.name);
      problems.push_back({field.line, field.column,
                          messageText(_("the text of \"%s\" is %d characters long, %d more than the %d the "
                                        "credits screen has room for: shorten it"),
                                      name.c_str(), length, length - room, room)});
    }
    return field.value;
  };

  std::array<std::string, 13> credits;
  auto put = [&](std::size_t index, int id, const std::string& prefix = {}) {
    const std::string text = value(id);
    // An absent field leaves its string empty, without the prefix. The prefix is not counted in
    // the room.
    if (!text.empty()) credits[index] = prefix + placed(text, kFields[id].room, kFields[id].align);
  };
  put(0, kInstitution);
  put(1, kArea);
  put(2, kTeam);
  put(3, kTitle, "Disciplina: ");
  put(4, kCode);
  // "Professora: " as wide as "Professor:  ".
  put(5, kTeacher, given[kTeacher] && given[kTeacher]->name == "Professora" ? "Professora: " : "Professor:  ");
  // The citation: the authors, then the title in the book's own columns,
  // which line 10 prints over again in another colour.
  const std::string book = value(kBook);
  // Read before the book is tested, so their lengths are checked even when there is no book.
  const std::string authors = value(kAuthors);
  const std::string edition = value(kEdition);
  if (!book.empty()) {
    // 27 columns, a space and 27 more, so the book starts at the same offset in each citation.
    credits[6] = placed(authors, kFields[kAuthors].room, Align::Left) + ' ' + placed(book, kFields[kBook].room, Align::Left);
    credits[7] = placed(edition, kFields[kEdition].room, Align::Left);
    credits[8] = placed(book, kFields[kBook].room, Align::Left);
  } else {
    for (int id : {kAuthors, kEdition}) {
      if (!given[id]) continue;
      const std::string name(given[id]->name);
      problems.push_back({given[id]->line, given[id]->column,
                          messageText(_("\"%s\" belongs to a source book, and the course names none: add the "
                                        "book's title, \"Livro: ...\", or remove this line"),
                                      name.c_str())});
    }
  }
  // Two lines of the screen; the words go on to the second.
  const std::string first = value(kFirstVersion);
  if (!first.empty()) {
    std::string lines[2];
    int line = 0;
    std::size_t at = 0;
    const int rooms[2] = {kFields[kFirstVersion].room, kFirstVersionSecondRoom};
    while (at < first.size()) {
      std::size_t end = first.find(' ', at);
      if (end == std::string::npos) end = first.size();
      const std::string word = first.substr(at, end - at);
      // The 1 is the space before the word: 60 characters and a word of 5 make 66, over 65, so the
      // word goes to the second line. An empty line takes its first word without this test.
      if (line < 2 && !lines[line].empty() &&
          static_cast<int>(lines[line].size() + 1 + word.size()) > rooms[line]) {
        ++line;
      }
      // Stops when both lines are used up or one word alone is wider than its line; leaving the
      // loop makes this one problem, not one a word.
      if (line >= 2 || static_cast<int>(word.size()) > rooms[line]) {
        const std::string name(given[kFirstVersion]->name);
        problems.push_back({given[kFirstVersion]->line, given[kFirstVersion]->column,
                            messageText(_("the text of \"%s\" does not fit in the two lines of %d and %d "
                                          "characters the credits screen has for it: shorten it"),
                                        name.c_str(), rooms[0], rooms[1])});
        break;
      }
      if (!lines[line].empty()) lines[line] += ' ';
      lines[line] += word;
      at = end + 1;
    }
    credits[9] = placed(lines[0], rooms[0], Align::Left);
    // When one line is enough, string 10 stays empty.
    if (!lines[1].empty()) credits[10] = placed(lines[1], rooms[1], Align::Left);
  }
  put(11, kReformulation);
  const std::string program = value(kProgram);
  // A space on each side makes 8 characters from the room of 6.
  if (!program.empty()) credits[12] = ' ' + placed(program, kFields[kProgram].room, Align::Centre) + ' ';

  // The title is the value as collected, without the screen's prefix and padding, turned into
  // UTF-8.
  title = given[kTitle] ? cp860ToUtf8(given[kTitle]->value) : std::string();
  if (!given[kTitle]) {
    // A missing field has no place of its own, so the problem goes to the start of the file.
    problems.push_back({1, 1, _("the course has no title: add the field \"Disciplina: ...\" with it before the "
                                "first frame")});
  }
  return credits;
}

}  // namespace quindora
