// Every fixed text the tutor shows, and the replies and keys it knows.
// Every space counts. They are written here in UTF-8: the ones with accented
// letters are shown through utf8ToCp860(); the rest are plain ASCII, the same bytes
// in code page 860, and are shown as they stand (checked below).
#pragma once

#include <string_view>

namespace quindora::texts {

// Credits screen: the tutor's own line about the source book, shown when
// the course names one.
inline constexpr std::string_view kSourceIntro = "Este programa é a transcrição do livro de Instrução Programada de:";

// ENTER prompt.
inline constexpr std::string_view kEnterLine = "Tecle  ENTER  para prosseguir.";
inline constexpr std::string_view kEnterWord = "ENTER";

// Start selection: the question, then the range " (1 a N) " of the
// course's N main frames, to which readNumber adds "? ".
inline constexpr std::string_view kStartQuestion = "Indique o número da pergunta desejada: ";
inline constexpr std::string_view kStartRangeOpen = " (1 a ";
inline constexpr std::string_view kStartRangeClose = ") ";

// Answering instructions, in the pieces that change colour.
inline constexpr std::string_view kBlanksHint = "Se a pergunta apresentar várias lacunas, responda apenas a";
inline constexpr std::string_view kBlanksHintEnd = " primeira!";
inline constexpr std::string_view kAccentsHint = "Ao responder, despreze a ";
inline constexpr std::string_view kAccentsHintCedilla = "cedilha ";
inline constexpr std::string_view kAccentsHintAnd = "e os ";
inline constexpr std::string_view kAccentsHintEnd = "acentos.";
inline constexpr std::string_view kQuitHint = "Para finalizar e abandonar o programa, responda apenas";
inline constexpr std::string_view kQuitHintEnd = " A. ";

// Frame cycle. readLine adds "? " to the prompt.
inline constexpr std::string_view kAnswerPrompt = "  ";
inline constexpr std::string_view kPraise = "    CORRETO!  MUITO BEM!";
inline constexpr std::string_view kCorrection = "A resposta está certa, mas o termo técnico correto é >>>>>> ";
inline constexpr std::string_view kRejection = "   INCORRETO!  Tente outra vez.";
// Replies that open the score panel; only "A" is announced.
inline constexpr std::string_view kQuitReplies[] = {"A", "F"};

// Course end: the advice, set by the credits screen.
inline constexpr std::string_view kClosingAdvice1 = "     Dez por cento de respostas incorretas é tolerado.";
inline constexpr std::string_view kClosingAdvice2 = "     Superior a este índice, recomenda-se REINICIAR o programa.";

// Score panel. The key letters are shown between the colon and the period.
inline constexpr std::string_view kQuestionsLabel = "PERGUNTAS:    ";
inline constexpr std::string_view kErrorsLabel = "           ERROS:    ";
inline constexpr std::string_view kRestartLine = "Para REINICIAR o programa tecle:  .";
inline constexpr std::string_view kQuitLine = "Para ABANDONAR, responda apenas:  .";
inline constexpr std::string_view kRestartKey = "R";
inline constexpr std::string_view kQuitKey = "A";

constexpr bool plainAscii(std::string_view text) {
  // Loops rather than std::ranges, which the browser build's library lacks.
  for (const char c : text) {
    if (static_cast<unsigned char>(c) > 0x7F) return false;
  }
  return true;
}

// The texts shown without utf8ToCp860().
inline constexpr std::string_view kShownAsTheyStand[] = {
    kEnterLine, kEnterWord, kStartRangeOpen, kStartRangeClose, kBlanksHintEnd, kAccentsHint, kAccentsHintCedilla,
    kAccentsHintAnd, kAccentsHintEnd, kQuitHint, kQuitHintEnd, kAnswerPrompt, kPraise, kRejection, kQuitReplies[0],
    kQuitReplies[1], kQuestionsLabel, kErrorsLabel, kRestartLine, kQuitLine, kRestartKey, kQuitKey};
constexpr bool allPlainAscii() {
  for (const std::string_view text : kShownAsTheyStand) {
    if (!plainAscii(text)) return false;
  }
  return true;
}
static_assert(allPlainAscii());

}  // namespace quindora::texts
