// The reorganisation window's texts in its four languages.
#include "startup/reorg_texts.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The texts of one entry, always in the order Spanish, Portuguese, Italian, English. The tables
// below fill it by position, so a new language or another order means changing each of them.
struct Row {
  const char* spa;
  const char* por;
  const char* ita;
  const char* eng;
};

// Takes the lookup as a function of the language alone, so that captions found by a text id and
// log lines found by an enum value can share the same five checks. The label says which entry
// failed, since a mismatch is reported from in here.
void expect_row(const std::function<std::string(const std::string&)>& text, const Row& row, const char* what) {
  EXPECT_EQ(text("spa"), row.spa) << what;
  EXPECT_EQ(text("por"), row.por) << what;
  EXPECT_EQ(text("ita"), row.ita) << what;
  EXPECT_EQ(text("eng"), row.eng) << what;
  EXPECT_EQ(text("fra"), row.eng) << what;  // any other language is English
}

TEST(ReorgTexts, CaptionsByLanguage) {
  // The ids are plain strings, so a misspelt one shows up only when the test runs. The last entry
  // expects the same sentence in each language, unlike the others.
  const std::pair<const char*, Row> captions[] = {
      {"winTitle",
       {"Reorganizacion Qavoren", "Reorganizacao Qavoren", "Riorganizzazione Qavoren", "Qavoren Reorganization"}},
      {"createOk", {"Creacion completa", "Criacao terminada", "Creazione ultimata", "Create complete"}},
      {"createFail",
       {"Creacion no completada", "Criacao nao terminada", "Creazione non ultimata", "Create not completed"}},
      {"reorgOk",
       {"Reorganizacion completa", "Reorganizacao terminada", "Riorganizzazione ultimata", "Reorganization complete"}},
      {"reorgFail",
       {"Reorganizacion no ompletada", "Reorganizacao nao terminada", "Riorganizzazione non ultimata",
        "Reorganization not completed"}},
      {"winOk",
       {"QV message not found!!", "QV message not found!!", "QV message not found!!", "QV message not found!!"}},
  };
  // The copy id = id is needed because a structured binding cannot be captured by its bare name
  // before C++20.
  for (const auto& [id, row] : captions)
    expect_row([id = id](const std::string& language) { return reorgText(language, id); }, row, id);
}

// Log lines are chosen by enum value and not by id, but follow the same rule for languages. The
// quotation marks around QV_ATT are part of the text.
TEST(ReorgTexts, LogLinesAndProgressCaptionsByLanguage) {
  const std::pair<ReorgLine, Row> lines[] = {
      {ReorgLine::no_reorganisation,
       {"No existen especificaciones de reorganizacion", "Nao existem especificacoes de reorganizacao",
        "Non esistono specifiche di riorganizzazione", "There are no reorganization specifications"}},
      {ReorgLine::no_creation,
       {"No se encontraron especificaciones de creacion", "Nao se encontraram especificacoes de criacao",
        "Mancano le specifiche per la creazione", "No creation specifications found"}},
      {ReorgLine::deleting_reorganisation_files,
       {"Eliminando las especificaciones de reorganizacion", "Eliminando as especificacoes de reorganizacao",
        "Si stanno eliminando le specifiche di riorganizzazione", "Deleting reorganization specifications"}},
      {ReorgLine::reorganising,
       {"Reorganizacion en proceso ...", "Reorganizacao em processo ...",
        "Riorganizzazione del modello in esecuzione ...", "Model reorganization in progress ..."}},
      {ReorgLine::creating,
       {"Creacion de la base de datos en proceso ...", "Criacao da base de dados em processo ...",
        "Creazione della Base Dati in esecuzione ...", "Database creation in progress ..."}},
      {ReorgLine::no_attribute_table,
       {"El archivo \"QV_ATT\" no existe", "O arquivo \"QV_ATT\" nao existe", "Non esiste il file \"QV_ATT\"",
        "QAVOREN file \"QV_ATT\" does not exist"}},
  };
  // An enum value has no printable name, so the English text serves as the label for a failure.
  for (const auto& [line, row] : lines)
    expect_row([line = line](const std::string& language) { return reorg_line(language, line); }, row, row.eng);
}

}  // namespace
