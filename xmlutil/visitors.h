// The visitors over the record descriptions of walk.h: the writer puts a record into an element
// tree, the reader fills a zeroed record from one, and the releaser frees what a record holds (the
// storage the reader allocated, with malloc like every release routine of zqapi expects).
//
// The document form: every member is a child element named after it; a number or fixed-size
// text that is 0 or empty, a NULL text, an empty list and an empty nested record are left out
// (so a reader leaves them 0); a text pointer that is set is written even when empty; list items
// are repeated elements of the item name; byte blocks are Base64.
#ifndef ZQ_XMLUTIL_VISITORS_H
#define ZQ_XMLUTIL_VISITORS_H

#include <libxml/tree.h>

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "walk.h"

namespace zqxml {

std::string Base64Encode(const unsigned char *bytes, size_t n);
// False when the text is not Base64 (white space is skipped).
bool Base64Decode(const char *text, std::string *out);
// True when the text may stand in an XML document: UTF-8 without control characters but tab,
// line feed and carriage return.
bool XmlSafeText(const char *text, size_t n);

// The C locale, in which reals are written and read whatever the process's locale is.
inline locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// Every node the writer makes is checked: libxml2 gives NULL, or a node without its name or
// text, when it runs out of memory, and a document missing a node must not be written.
class Writer {
  public:
    explicit Writer(xmlNodePtr node) : cur_(node) {}
    bool ok() const { return error_.empty(); }
    const std::string &error() const { return error_; }
    // The failure is libxml2's running out of memory, not the record's content.
    bool outOfMemory() const { return outOfMemory_; }

    template <typename T>
    void Num(const char *name, T &x) {
        if (name != nullptr && x == 0) return;
        std::string text;
        if constexpr (std::is_floating_point_v<T>) {
            // The schema's spellings of the values that are not numbers.
            double d = static_cast<double>(x);
            char buf[40];
            *std::to_chars(buf, buf + sizeof buf - 1, d, std::chars_format::general, 17).ptr = '\0';
            text = std::isnan(d) ? "NaN" : std::isinf(d) ? (d < 0 ? "-INF" : "INF") : buf;
        } else if constexpr (std::is_signed_v<T>) {
            text = std::to_string(static_cast<long long>(x));
        } else {
            text = std::to_string(static_cast<unsigned long long>(x));
        }
        Put(name, text.c_str(), text.size(), true);
    }
    void Text(const char *name, char *buf, size_t size) {
        size_t n = strnlen(buf, size);
        if (name != nullptr && n == 0) return;
        Put(name, buf, n, false);
    }
    void Str(const char *name, char *&s) {
        if (s == nullptr) {
            if (name == nullptr) Fail("a list holds a NULL text");
            return;
        }
        Put(name, s, strlen(s), false);
    }
    template <typename N>
    void Bytes(const char *name, unsigned char *&p, N &n) {
        if (p == nullptr) return;
        std::string text = Base64Encode(p, n);
        Put(name, text.c_str(), text.size(), true);
    }
    template <typename T>
    void Rec(const char *name, T &r) {
        xmlNodePtr node = Child(cur_, name);
        if (node == nullptr) return;
        Into(node, r);
        if (node->children == nullptr) {
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
    }
    template <typename T>
    void Ptr(const char *name, T *&p) {
        if (p == nullptr) return;
        Into(Child(cur_, name), *p);
    }
    template <typename N, typename T>
    void List(const char *name, const char *item, N &n, T *&a) {
        if (n == 0) return;
        if (a == nullptr) return Fail(std::string("list ") + name + " has items but no array");
        xmlNodePtr list = Child(cur_, name);
        for (N i = 0; i < n && ok(); ++i) Into(Child(list, item), a[i]);
    }
    template <typename N, typename T>
    void Items(const char *item, N &n, T *&a) {
        if (n == 0) return;
        if (a == nullptr) return Fail(std::string("list of ") + item + " has items but no array");
        for (N i = 0; i < n && ok(); ++i) Into(Child(cur_, item), a[i]);
    }
    template <typename T, typename N>
    void Fixed(const char *name, const char *item, T *a, size_t size, N &count) {
        if (count == 0) return;
        if (count > size) return Fail(std::string(name) + " holds more items than fit");
        xmlNodePtr list = Child(cur_, name);
        for (N i = 0; i < count && ok(); ++i) Into(Child(list, item), a[i]);
    }
    template <typename T>
    void Fixed(const char *name, const char *item, T *a, size_t size) {
        size_t used = size;
        while (used > 0 && a[used - 1] == 0) --used;
        Fixed(name, item, a, size, used);
    }
    template <typename F>
    void Switch(const char *name, unsigned int &tag, F arms) {
        Num(name, tag);
        arms(tag);
    }

  private:
    // Walks r into node; nothing when node is NULL (the failure is noted already).
    template <typename T>
    void Into(xmlNodePtr node, T &r) {
        if (node == nullptr) return;
        xmlNodePtr outer = cur_;
        cur_ = node;
        Walk(*this, r);
        cur_ = outer;
    }
    // A new element appended to parent (none after a failure); NULL when there is none.
    xmlNodePtr Child(xmlNodePtr parent, const char *name) {
        if (parent == nullptr || !ok()) return nullptr;
        xmlNodePtr node = xmlNewDocNode(parent->doc, nullptr, BAD_CAST name, nullptr);
        if (node == nullptr || node->name == nullptr) return NoMemory(node);
        return xmlAddChild(parent, node);
    }
    // The text appended to an element that has no children yet; false when it is not there.
    bool AddText(xmlNodePtr node, const char *text, size_t n) {
        if (node == nullptr) return false;
        xmlNodePtr t = xmlNewDocTextLen(node->doc, BAD_CAST text, static_cast<int>(n));
        if (t == nullptr || t->content == nullptr) return NoMemory(t), false;
        xmlAddChild(node, t);
        return true;
    }
    void Put(const char *name, const char *text, size_t n, bool plain) {
        if (!plain && !XmlSafeText(text, n))
            return Fail(std::string("the text of ") + (name ? name : "a list item") +
                        " is not UTF-8 or holds control characters");
        AddText(name == nullptr ? cur_ : Child(cur_, name), text, n);
    }
    xmlNodePtr NoMemory(xmlNodePtr made) {
        xmlFreeNode(made);
        outOfMemory_ = true;
        Fail("out of memory");
        return nullptr;
    }
    void Fail(const std::string &why) {
        if (error_.empty()) error_ = why;
    }

    xmlNodePtr cur_;
    std::string error_;
    bool outOfMemory_ = false;
};

class Reader {
  public:
    explicit Reader(xmlNodePtr node) : cur_(node) {}
    bool ok() const { return error_.empty(); }
    const std::string &error() const { return error_; }

    template <typename T>
    void Num(const char *name, T &x) {
        std::string text;
        if (!Content(name, &text)) return;
        const char *s = text.c_str();
        while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
        char *end = nullptr;
        errno = 0;
        if constexpr (std::is_floating_point_v<T>) {
            double d = CLocale() != static_cast<locale_t>(0) ? strtod_l(s, &end, CLocale())
                                                             : strtod(s, &end);
            if (!Ends(end) || errno == ERANGE) return Bad(name, text);
            x = static_cast<T>(d);
        } else if constexpr (std::is_signed_v<T>) {
            long long v = strtoll(s, &end, 10);
            if (*s == '\0' || !Ends(end) || errno == ERANGE || v < std::numeric_limits<T>::min() ||
                v > std::numeric_limits<T>::max())
                return Bad(name, text);
            x = static_cast<T>(v);
        } else {
            unsigned long long v = strtoull(s, &end, 10);
            if (*s == '\0' || *s == '-' || !Ends(end) || errno == ERANGE ||
                v > std::numeric_limits<T>::max())
                return Bad(name, text);
            x = static_cast<T>(v);
        }
    }
    void Text(const char *name, char *buf, size_t size) {
        std::string text;
        if (!Content(name, &text)) return;
        if (text.size() >= size)
            return Fail(std::string("the text of ") + (name ? name : "a list item") +
                        " is longer than " + std::to_string(size - 1) + " bytes");
        memcpy(buf, text.c_str(), text.size() + 1);
    }
    void Str(const char *name, char *&s) {
        std::string text;
        if (!Content(name, &text)) return;
        s = strdup(text.c_str());
        if (s == nullptr) Fail("out of memory");
    }
    template <typename N>
    void Bytes(const char *name, unsigned char *&p, N &n) {
        std::string text, bytes;
        if (!Content(name, &text)) return;
        if (!Base64Decode(text.c_str(), &bytes) || bytes.size() > std::numeric_limits<N>::max())
            return Bad(name, "(not Base64)");
        p = static_cast<unsigned char *>(malloc(bytes.size() + 1));
        if (p == nullptr) return Fail("out of memory");
        memcpy(p, bytes.data(), bytes.size());
        n = static_cast<N>(bytes.size());
    }
    template <typename T>
    void Rec(const char *name, T &r) {
        xmlNodePtr node = Child(name);
        if (node != nullptr) Into(node, r);
    }
    template <typename T>
    void Ptr(const char *name, T *&p) {
        xmlNodePtr node = Child(name);
        if (node == nullptr) return;
        p = static_cast<T *>(calloc(1, sizeof(T)));
        if (p == nullptr) return Fail("out of memory");
        Into(node, *p);
    }
    template <typename N, typename T>
    void List(const char *name, const char *item, N &n, T *&a) {
        xmlNodePtr list = Child(name);
        if (list != nullptr) ItemsOf(list, item, n, a);
    }
    template <typename N, typename T>
    void Items(const char *item, N &n, T *&a) {
        if (ok()) ItemsOf(cur_, item, n, a);
    }
    template <typename N, typename T>
    void ItemsOf(xmlNodePtr list, const char *item, N &n, T *&a) {
        const char *name = reinterpret_cast<const char *>(list->name);
        size_t count = 0;
        for (xmlNodePtr c = list->children; c != nullptr; c = c->next)
            if (IsElement(c, item)) ++count;
        if (count == 0) return;
        if (count > std::numeric_limits<N>::max())
            return Fail(std::string(name) + " has too many items");
        a = static_cast<T *>(calloc(count, sizeof(T)));
        if (a == nullptr) return Fail("out of memory");
        n = static_cast<N>(count);
        size_t i = 0;
        for (xmlNodePtr c = list->children; c != nullptr && ok(); c = c->next)
            if (IsElement(c, item)) Into(c, a[i++]);
    }
    template <typename T, typename N>
    void Fixed(const char *name, const char *item, T *a, size_t size, N &count) {
        xmlNodePtr list = Child(name);
        if (list == nullptr) return;
        size_t i = 0;
        for (xmlNodePtr c = list->children; c != nullptr && ok(); c = c->next) {
            if (!IsElement(c, item)) continue;
            if (i == size)
                return Fail(std::string(name) + " holds more than " + std::to_string(size) +
                            " items");
            Into(c, a[i++]);
        }
        count = static_cast<N>(i);
    }
    template <typename T>
    void Fixed(const char *name, const char *item, T *a, size_t size) {
        size_t used = 0;
        Fixed(name, item, a, size, used);
    }
    template <typename F>
    void Switch(const char *name, unsigned int &tag, F arms) {
        Num(name, tag);
        if (ok()) arms(tag);
    }

  private:
    static bool IsElement(xmlNodePtr c, const char *name) {
        return c->type == XML_ELEMENT_NODE &&
               strcmp(reinterpret_cast<const char *>(c->name), name) == 0;
    }
    static bool Ends(const char *end) {
        while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
        return *end == '\0';
    }
    xmlNodePtr Child(const char *name) {
        if (!ok()) return nullptr;
        for (xmlNodePtr c = cur_->children; c != nullptr; c = c->next)
            if (IsElement(c, name)) return c;
        return nullptr;
    }
    // The text of the named child (NULL: of the current element); false when there is none.
    bool Content(const char *name, std::string *text) {
        xmlNodePtr node = name == nullptr ? (ok() ? cur_ : nullptr) : Child(name);
        if (node == nullptr) return false;
        xmlChar *content = xmlNodeGetContent(node);
        if (content == nullptr) return Fail("out of memory"), false;
        *text = reinterpret_cast<const char *>(content);
        xmlFree(content);
        return true;
    }
    template <typename T>
    void Into(xmlNodePtr node, T &r) {
        xmlNodePtr outer = cur_;
        cur_ = node;
        Walk(*this, r);
        cur_ = outer;
    }
    void Bad(const char *name, const std::string &text) {
        Fail(std::string("the value of ") + (name ? name : "a list item") +
             " is not accepted: " + text.substr(0, 60));
    }
    void Fail(const std::string &why) {
        if (error_.empty()) error_ = why + " (line " + std::to_string(xmlGetLineNo(cur_)) + ")";
    }

    xmlNodePtr cur_;
    std::string error_;
};

class Releaser {
  public:
    template <typename T>
    void Num(const char *, T &) {}
    void Text(const char *, char *, size_t) {}
    void Str(const char *, char *&s) {
        free(s);
        s = nullptr;
    }
    template <typename N>
    void Bytes(const char *, unsigned char *&p, N &n) {
        free(p);
        p = nullptr;
        n = 0;
    }
    template <typename T>
    void Rec(const char *, T &r) {
        Walk(*this, r);
    }
    template <typename T>
    void Ptr(const char *, T *&p) {
        if (p == nullptr) return;
        Walk(*this, *p);
        free(p);
        p = nullptr;
    }
    template <typename N, typename T>
    void List(const char *, const char *, N &n, T *&a) {
        if (a != nullptr)
            for (N i = 0; i < n; ++i) Walk(*this, a[i]);
        free(a);
        a = nullptr;
        n = 0;
    }
    template <typename N, typename T>
    void Items(const char *item, N &n, T *&a) {
        List(nullptr, item, n, a);
    }
    template <typename T, typename N>
    void Fixed(const char *, const char *, T *, size_t, N &) {}
    template <typename T>
    void Fixed(const char *, const char *, T *, size_t) {}
    template <typename F>
    void Switch(const char *, unsigned int &tag, F arms) {
        arms(tag);
    }
};

template <typename T>
void Release(T &r) {
    Releaser v;
    Walk(v, r);
}

}  // namespace zqxml

#endif
