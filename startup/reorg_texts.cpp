/*
 * Looks up the reorganisation window's texts in two constant tables, one keyed by a string
 * identifier and one by ReorgLine, and leaves the choice of language to in_language. The two
 * lookups differ on a missing key: a caption falls back to a fixed text, a line throws. Both
 * tables are filled during static initialisation, so another file's static initialisers must not
 * count on them.
 */
#include "startup/reorg_texts.h"

#include <map>

#include "startup/ground/localized.h"

namespace {

// Each entry gives its texts in the order Spanish, Portuguese, Italian, English; a swapped pair
// would still compile and show the wrong language.
const std::map<std::string, Localized> kCaptions = {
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
};

// Every ReorgLine value needs an entry here, since reorg_line does not test for a missing one.
const std::map<ReorgLine, Localized> kLines = {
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
    {ReorgLine::waiting_for_lock,
     {"Esperando a que se libere la base de datos ...", "Aguardando a liberacao da base de dados ...",
      "In attesa che la base dati sia libera ...", "Waiting for the database to be released ..."}},
};

}  // namespace

std::string reorgText(const std::string& language, const std::string& id) {
  // The identifier must match exactly, case included: "winTitle" is found, "wintitle" gives the
  // fallback text.
  const auto it = kCaptions.find(id);
  return it == kCaptions.end() ? "QV message not found!!" : in_language(it->second, language);
}

// at throws std::out_of_range for a value without an entry, so a forgotten text shows up at its
// first use, not at compile time.
std::string reorg_line(const std::string& language, ReorgLine line) { return in_language(kLines.at(line), language); }
