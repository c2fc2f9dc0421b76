/*
 * Answers a request for one of the export screen's texts with a two-step lookup: the ExportText
 * value picks a row of a constant table, and the language code picks one of the row's four
 * strings. The table is filled while the program starts and is only read after that, so a static
 * initialiser in another source file must not ask for a text. Callers get a copy and append what
 * varies, such as the reason that Report::close adds after the report_unwritable text.
 */
#include "startup/export_texts.h"

#include <map>

#include "startup/ground/localized.h"

namespace {

// The strings of a row stand in the order of Localized's members: Spanish, Portuguese, Italian,
// English. The compiler does not notice two swapped languages, and a row with fewer than four
// strings still compiles but leaves null pointers, from which no std::string may be built. Texts
// that a caller extends keep their final blank, or the added part would run into the last word.
// The name expt.err is spelled out here and must stay equal to kReport in export_copy.cpp.
const std::map<ExportText, Localized> kTexts = {
    {ExportText::title, {"Exportar Aplicacion", "Exportar Aplicacao", "Esporta [l'applicazione]", "Export Aplication"}},
    {ExportText::copies,
     {"Este proceso copia los programas generados por QAVOREN para otro directorio",
      "Este processo copia os programas gerados pelo QAVOREN para outro diretorio",
      "Questo programma copia i programmi generati da QAVOREN in una nuova directory",
      "This program copies QAVOREN application programs to a new directory"}},
    {ExportText::stand_alone,
     {"(el directorio destino) para ser utilizados como una aplicacion autosuficiente",
      "(o diretorio destino) para ser utilizados como uma aplicacao autocontida",
      "(directory di arrivo) per essere utilizzati come applicazione stand alone", "as a stand alone application"}},
    {ExportText::note,
     {"Nota: El directorio destino sera creado si no existe", "Nota: O diretorio destino sera criado se nao existir",
      "Nota: La directory di arrivo, se non esiste, sarà creata", "Note: Target directory will be created"}},
    {ExportText::label,
     {"Directorio destino............: ", "Diretorio destino.............: ", "Directory di arrivo...........: ",
      "Target directory .............: "}},
    {ExportText::afterwards,
     {"Despues de este proceso usted podra ejecutar su aplicacion directamente",
      "Depois de executar este processo voce pode rodar a aplicacao diretamente",
      "Alla fine [dell'esecuzione] di questa procedura si può eseguire",
      "Once this process is finished you may execute the stand alone application"}},
    {ExportText::afterwards_where,
     {"en el directorio destino.", "no diretorio destino.",
      "[l'applicazione] stand alone direttamente dalla directory di arrivo.", "by moving to the target directory."}},
    {ExportText::no_data,
     {"El diretorio de la aplicacion no contiene datos", "O diretorio da aplicacao nao contem dados",
      "La directory [dell'applicazione] non contiene dati", "Application's data directory does not contain data"}},
    {ExportText::copying,
     {"Copiando los programas de la aplicacion...", "Copiando os programas da aplicacao...",
      "Copia programmi applicazione in esecuzione...", "Copying Application programs ..."}},
    {ExportText::done,
     {"Proceso de copia terminado", "Processo de copia terminado", "Esecuzione copia terminata",
      "Copy process complete"}},
    {ExportText::no_target,
     {"Debe indicar el directorio destino", "Deve indicar o diretorio destino", "Indicare la directory di arrivo",
      "Target directory must be given"}},
    {ExportText::target_is_work,
     {"El directorio destino no puede ser el directorio de la aplicacion",
      "O diretorio destino nao pode ser o diretorio da aplicacao",
      "La directory di arrivo non può essere la directory dell'applicazione",
      "Target directory cannot be the application's directory"}},
    {ExportText::cannot_make_target,
     {"No se pudo crear el directorio destino ", "Nao foi possivel criar o diretorio destino ",
      "Impossibile creare la directory di arrivo ", "Target directory cannot be created: "}},
    {ExportText::not_copied,
     {"Archivos no copiados (ver expt.err): ", "Arquivos nao copiados (ver expt.err): ",
      "File non copiati (vedere expt.err): ", "Files not copied (see expt.err): "}},
    {ExportText::report_unwritable,
     {"No se pudo escribir el informe de copia expt.err: ", "Nao foi possivel escrever o relatorio de copia expt.err: ",
      "Impossibile scrivere il rapporto di copia expt.err: ", "The copy report expt.err cannot be written: "}},
};

}  // namespace

// An id without a row makes at() throw std::out_of_range, so a new ExportText value needs its row
// in kTexts as well. For ExportText::done, the code "por" gives "Processo de copia terminado", and
// an unlisted code such as "fra" gives "Copy process complete".
std::string export_text(const std::string& language, ExportText id) { return in_language(kTexts.at(id), language); }
