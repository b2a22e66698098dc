// skyway-cipher: enciphers and deciphers the ad SDK's configuration and privacy texts in
// the game's text cipher format (Base64 of salt, iv and Rijndael-256 ciphertext).
//
//   skyway-cipher encipher|decipher --passphrase-file FILE|- [--in FILE] [--out FILE]
//
// The passphrase is the first line of FILE, or of standard input with "-". It is never
// taken from the command line (other users see it there), and never printed. Without
// --in the text is read from standard input (not when the passphrase comes from there);
// without --out it goes to standard output.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cipher/TextCipher.h"

namespace {

int usage(const std::string& why) {
  std::cerr << "skyway-cipher: " << why << "\n"
            << "usage: skyway-cipher encipher|decipher --passphrase-file FILE|- [--in FILE] "
               "[--out FILE]\n";
  return 2;
}

std::optional<std::string> readAll(std::istream& in) {
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return readAll(in);
}

// The first line, without its line end.
std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage("no command");
  const std::string command = args[0];
  if (command != "encipher" && command != "decipher")
    return usage("unknown command \"" + command + "\"");
  std::optional<std::string> passphraseFile, inFile, outFile;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--passphrase", 0) == 0 && a != "--passphrase-file")
      return usage(
          "the passphrase is read from a file or standard input, never from the "
          "command line");
    bool takesValue = a == "--passphrase-file" || a == "--in" || a == "--out";
    if (!takesValue) return usage("unknown option \"" + a + "\"");
    if (i + 1 >= args.size()) return usage(a + " needs a value");
    const std::string& v = args[++i];
    (a == "--passphrase-file" ? passphraseFile : a == "--in" ? inFile : outFile) = v;
  }
  if (!passphraseFile) return usage("--passphrase-file is required");
  bool passphraseFromStdin = *passphraseFile == "-";
  if (passphraseFromStdin && (!inFile || *inFile == "-"))
    return usage("with the passphrase on standard input, the text needs --in FILE");

  std::optional<std::string> passText =
      passphraseFromStdin ? readAll(std::cin) : readFile(*passphraseFile);
  if (!passText) {
    std::cerr << "skyway-cipher: cannot read the passphrase file " << *passphraseFile << "\n";
    return 1;
  }
  std::string passphrase = firstLine(*passText);
  if (passphrase.empty()) {
    std::cerr << "skyway-cipher: the passphrase is empty\n";
    return 1;
  }

  std::optional<std::string> input =
      inFile && *inFile != "-" ? readFile(*inFile) : readAll(std::cin);
  if (!input) {
    std::cerr << "skyway-cipher: cannot read " << (inFile ? *inFile : "standard input") << "\n";
    return 1;
  }

  std::string output;
  if (command == "encipher") {
    try {
      output = engine::encryptText(*input, passphrase) + "\n";
    } catch (const std::exception& e) {
      std::cerr << "skyway-cipher: " << e.what() << "\n";
      return 1;
    }
  } else {
    std::string text = *input;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
      text.pop_back();
    std::string why;
    std::optional<std::string> plain = engine::decryptText(text, passphrase, &why);
    if (!plain) {
      std::cerr << "skyway-cipher: the text does not decipher (" << why << ")\n";
      return 1;
    }
    output = *plain;
  }

  if (outFile && *outFile != "-") {
    std::ofstream out(*outFile, std::ios::binary | std::ios::trunc);
    out << output;
    out.close();
    if (!out) {
      std::cerr << "skyway-cipher: cannot write " << *outFile << "\n";
      return 1;
    }
  } else {
    std::cout << output;
    std::cout.flush();
    if (!std::cout) return 1;
  }
  return 0;
}
