/*
 * Builds the test certificates by writing a shell script into a temporary folder named after the
 * process id and running it with bash and openssl. The first call to pki_material() or material()
 * triggers this, and later calls reuse the folder until the exit handler deletes it. run() carries
 * out the script and also serves the tests for their own commands.
 */
#include "tests/fiscal/xcrypto/pki_material.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace testing_support {
namespace {

const char kScript[] = R"(set -e
exec >/dev/null 2>&1
key() { openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$1"; }
key ca.key
openssl req -x509 -new -key ca.key -out ca.pem -days 3650 -utf8 \
  -subj "/C=UY/O=Autoridad de Prueba & Cía/CN=CA de Prueba"
issue() {  # issue <name> <subject>
  openssl req -new -key emisor.key -out "$1.csr" -utf8 -subj "$2"
  openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -set_serial 4660123456789 \
    -days 365 -out "$1.pem"
}
key emisor.key
issue emisor "/C=UY/O=Empresa de Prueba/CN=Empresa de Prueba/serialNumber=RUC210000000012"
openssl pkcs12 -export -inkey emisor.key -in emisor.pem -out emisor.pfx -passout pass:PASSWORD
openssl x509 -in emisor.pem -outform DER -out emisor.cer
cp emisor.pem legado.pem
openssl pkcs12 -export -legacy -inkey emisor.key -in emisor.pem -out legado.pfx -passout pass:PASSWORD
cp emisor.pem vacia.pem
openssl pkcs12 -export -inkey emisor.key -in emisor.pem -out vacia.pfx -passout "pass:$PWD/vacia"
issue norut "/C=UY/O=Empresa de Prueba/CN=Sin RUC"
openssl pkcs12 -export -inkey emisor.key -in norut.pem -out norut.pfx -passout pass:PASSWORD
key otra.key
openssl req -x509 -new -key otra.key -out otra.pem -days 365 -subj "/CN=Otra"
cp emisor.pem ajena.pem
openssl pkcs12 -export -inkey otra.key -in otra.pem -out ajena.pfx -passout pass:PASSWORD
key dgiprueba.key
openssl req -x509 -new -key dgiprueba.key -out dgiprueba.pem -days 365 \
  -subj "/C=UY/O=DGI/CN=CERT_DGI_EFACTURA"
)";

std::filesystem::path make() {
  // Lower case throughout: the certificate's base path is taken in lower case.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qv-pki-" + std::to_string(getpid()));
  // Process ids are reused, so a folder left by an earlier run may already have this name.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string script = kScript;
  // Replaces the 8 letters of PASSWORD wherever they occur. The loop ends because kPassword does
  // not contain that word.
  for (std::size_t at; (at = script.find("PASSWORD")) != std::string::npos;) script.replace(at, 8, kPassword);
  const std::string file = (dir / "make.sh").string();
  FILE* out = std::fopen(file.c_str(), "w");
  std::fputs(script.c_str(), out);
  std::fclose(out);
  if (run("cd '" + dir.string() + "' && bash make.sh") != 0)
    throw std::runtime_error("the openssl command could not make the test material");
  // A plain buffer, not destroyed before the exit handler runs.
  static char made[4096];
  std::snprintf(made, sizeof made, "%s", dir.c_str());
  // atexit takes a plain function, so the lambda cannot capture dir and reads the static buffer
  // instead.
  std::atexit([] { std::filesystem::remove_all(made); });
  return dir;
}

}  // namespace

const std::filesystem::path& pki_material() {
  // If make() throws, the static stays uninitialised and the next call tries again.
  static const std::filesystem::path dir = make();
  return dir;
}

std::string material(const std::string& name) { return (pki_material() / name).string(); }

int run(const std::string& command) {
  const int status = std::system(command.c_str());
  // Gives -1 when the shell did not exit normally, for example when a signal ended it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
