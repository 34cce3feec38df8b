// Runs the independent reference converters from a test: ICU's uconv tool and Python's codecs.
// Texts go through a temporary file so that any byte, NUL excepted, reaches the tool unchanged.
#ifndef ZQ_TESTS_TEXT_REFERENCE_TOOLS_H
#define ZQ_TESTS_TEXT_REFERENCE_TOOLS_H

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace reftools {

inline std::string RunCapture(const std::string &command) {
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

class TempFile {
  public:
    explicit TempFile(const std::string &bytes) {
        char name[] = "/tmp/zq_text_ref_XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) {
            path_ = name;
            ssize_t w = write(fd, bytes.data(), bytes.size());
            (void)w;
            close(fd);
        }
    }
    ~TempFile() {
        if (!path_.empty()) unlink(path_.c_str());
    }
    const std::string &path() const { return path_; }

  private:
    std::string path_;
};

// bytes converted by ICU's uconv from one converter name to another, substituting unmappable
// characters as the library's converters do.
inline std::string Uconv(const std::string &bytes, const std::string &from, const std::string &to) {
    TempFile in(bytes);
    return RunCapture("uconv --callback substitute -f '" + from + "' -t '" + to + "' " + in.path());
}

// A UTF-8 text encoded with one of Python's codecs.
inline std::string PyEncode(const std::string &utf8, const std::string &codec) {
    TempFile in(utf8);
    return RunCapture("python3 -c \"import sys; sys.stdout.buffer.write(open('" + in.path() +
                      "','rb').read().decode('utf-8').encode('" + codec + "'))\"");
}

// Bytes decoded with one of Python's codecs and written as UTF-8.
inline std::string PyDecode(const std::string &bytes, const std::string &codec) {
    TempFile in(bytes);
    return RunCapture("python3 -c \"import sys; sys.stdout.buffer.write(open('" + in.path() +
                      "','rb').read().decode('" + codec + "').encode('utf-8'))\"");
}

inline bool ToolsAvailable() {
    return system("uconv --version >/dev/null 2>&1") == 0 &&
           system("python3 -c 1 >/dev/null 2>&1") == 0;
}

}  // namespace reftools

#endif
