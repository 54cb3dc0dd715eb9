// Reads an archive back with python3's zipfile, the reader support desks use most, so the
// writer's output is checked by another implementation than its own. Python is started
// with an argument list, not a shell line, so any path is passed as it stands.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

struct ZipCheck {
    bool tested = false;              // testzip found no bad entry
    std::vector<std::string> names;   // the entries, in archive order
    std::vector<std::string> texts;   // each entry's bytes
};

// nullopt when python3 cannot be run here; the output goes through a file beside the
// archive.
inline std::optional<ZipCheck> readZipWithPython(const std::string& archive, const std::string& scratch)
{
    static const char* kScript =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "out = open(sys.argv[2], 'w', encoding='utf-8', newline='')\n"
        "out.write('ok\\n' if z.testzip() is None else 'bad\\n')\n"
        "for i in z.infolist():\n"
        "    out.write(i.filename + '\\t' + z.read(i).decode('latin-1').encode('unicode_escape').decode() + '\\n')\n";
    const std::string report = scratch + "/zipcheck.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execlp("python3", "python3", "-c", kScript, archive.c_str(), report.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 127)
        return std::nullopt;
    ZipCheck check;
    std::ifstream in(report);
    std::string line;
    if (!std::getline(in, line))
        return check;
    check.tested = line == "ok";
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        check.names.push_back(line.substr(0, tab));
        std::string text = tab == std::string::npos ? "" : line.substr(tab + 1);
        // undo the escapes of \\n, \\t and \\\\ (enough for the texts tests write)
        std::string plain;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) {
                const char c = text[++i];
                plain += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
            } else {
                plain += text[i];
            }
        }
        check.texts.push_back(plain);
    }
    return check;
}
