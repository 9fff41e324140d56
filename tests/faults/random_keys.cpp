// random_keys SEED COUNT: a replay script of about COUNT keys that goes
// round the tutor's phases (credits, ENTER prompt, frame number, replies,
// score panel, restart) typing random keys in each, the same for the same
// seed. It never ends the program: no Ctrl+Break, no Ctrl+C, no close, no
// A on the score panel; each phase is left by the one key that leaves it.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Keys that change nothing but the line or make a beep, wherever they come.
const std::vector<std::string> kEditingKeys = {
    "{Esc}", "{Bksp}", "{Tab}", "{Del}", "{Ins}", "{Home}", "{End}", "{Left}", "{Right}", "{Up}",
    "{Down}", "{F1}", "{F5}", "{F10}", "{lbrace}", "{rbrace}", "ç", "ã", "é", "Ê", "õ", " ", "-",
    ".", "0", "9", "7", "a", "A", "f", "r", "R", "x", "Z", "~", "?"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  std::string key() { return kEditingKeys[pick(kEditingKeys.size())]; }
  std::string keys(int n, bool (*allowed)(const std::string&)) {
    std::string out;
    for (int i = 0; i < n;) {
      const std::string k = key();
      if (!allowed(k)) continue;
      out += k;
      ++count;
      ++i;
    }
    return out;
  }
  std::string fixed(const std::string& keys, int n) {
    count += n;
    return keys;
  }
  int length() { return 1 + static_cast<int>(pick(40)); }
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  long count = 0;

 private:
  std::mt19937 random_;
};

bool anyKey(const std::string&) { return true; }
// A reply of A or F alone opens the score panel.
bool notAPanelOpener(const std::string& k) { return k != "a" && k != "A" && k != "f" && k != "F"; }
// On the score panel R restarts and A leaves.
bool notAPanelChoice(const std::string& k) { return k != "a" && k != "A" && k != "r" && k != "R"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: random_keys SEED COUNT\n");
    return 2;
  }
  Generator g(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)));
  const long wanted = std::strtol(argv[2], nullptr, 10);
  std::string script;
  while (g.count < wanted) {
    script += g.keys(1, anyKey);                                   // credits: any key goes on
    script += g.keys(g.length(), anyKey) + g.fixed("{Enter}", 1);  // the ENTER prompt beeps at the rest
    // The frame number: a line of anything, cleared, then a frame (1 to 54) to start at.
    script += g.keys(g.length(), anyKey) + g.fixed("{Esc}" + std::to_string(1 + g.pick(54)) + "{Enter}", 4);
    // Replies, each a line of random keys: mostly wrong, some empty.
    for (int replies = 1 + static_cast<int>(g.pick(6)); replies > 0; --replies) {
      script += g.fixed("{Esc}", 1) + g.keys(g.length(), notAPanelOpener) + g.fixed("{Enter}\n", 1);
    }
    // To the score panel, random keys there, and round again.
    script += g.fixed("{Esc}a{Enter}", 3) + g.keys(g.length(), notAPanelChoice) + g.fixed("R\n", 1);
  }
  std::fputs(script.c_str(), stdout);
  return 0;
}
