// Writes the XML schema of the documents from the record descriptions of walk.h: one complex type
// per record, every member an optional element in walk order. The arms of a union are merged
// into the one sequence (each arm's elements keep their order); two arms that disagree on the
// order or the type of an element stop the generator.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "walk.h"

namespace zqxml {
namespace {

struct Elem {
    std::string name;
    std::string type;       // a named or built-in type; empty for a list
    std::string item;       // a list: the item element
    std::string itemType;   // and its type
    size_t maxItems = 0;    // 0: unbounded
    bool repeated = false;  // the items of a list record, straight in its element
};

class Generator;

template <typename T>
constexpr const char *XsdNumber() {
    if constexpr (std::is_floating_point_v<T>)
        return "xs:double";
    else if constexpr (std::is_same_v<T, unsigned char>)
        return "xs:unsignedByte";
    else if constexpr (std::is_signed_v<T> && sizeof(T) <= 4)
        return "xs:int";
    else if constexpr (std::is_signed_v<T>)
        return "xs:long";
    else if constexpr (sizeof(T) <= 4)
        return "xs:unsignedInt";
    else
        return "xs:unsignedLong";
}

class Collector {
  public:
    explicit Collector(Generator &gen) : gen_(gen) {}
    std::vector<Elem> seq;
    std::string simple;

    template <typename T>
    void Num(const char *name, T &) {
        Add(name, XsdNumber<T>());
    }
    void Text(const char *name, char *, size_t) { Add(name, "xs:string"); }
    void Str(const char *name, char *&) { Add(name, "xs:string"); }
    template <typename N>
    void Bytes(const char *name, unsigned char *&, N &) {
        Add(name, "xs:base64Binary");
    }
    template <typename T>
    void Rec(const char *name, T &);
    template <typename T>
    void Ptr(const char *name, T *&);
    template <typename N, typename T>
    void List(const char *name, const char *item, N &, T *&);
    template <typename N, typename T>
    void Items(const char *item, N &, T *&);
    template <typename T, typename N>
    void Fixed(const char *name, const char *item, T *, size_t size, N &) {
        seq.push_back({name, "", item, XsdNumber<T>(), size});
    }
    template <typename T>
    void Fixed(const char *name, const char *item, T *, size_t size) {
        seq.push_back({name, "", item, XsdNumber<T>(), size});
    }
    template <typename F>
    void Switch(const char *name, unsigned int &, F arms) {
        Add(name, "xs:unsignedInt");
        size_t base = seq.size();
        std::vector<Elem> merged;
        for (unsigned int t = 0; t < 128; ++t) {
            arms(t);
            std::vector<Elem> probe(seq.begin() + static_cast<long>(base), seq.end());
            seq.resize(base);
            Merge(&merged, probe, name);
        }
        seq.insert(seq.end(), merged.begin(), merged.end());
    }

  private:
    void Add(const char *name, const std::string &type) {
        if (name == nullptr)
            simple = type;
        else
            seq.push_back({name, type, "", "", 0});
    }
    static bool Same(const Elem &a, const Elem &b) {
        return a.type == b.type && a.item == b.item && a.itemType == b.itemType;
    }
    static void Merge(std::vector<Elem> *merged, const std::vector<Elem> &probe, const char *tag) {
        long prev = -1;
        for (const Elem &e : probe) {
            long at = -1;
            for (size_t i = 0; i < merged->size(); ++i)
                if ((*merged)[i].name == e.name) at = static_cast<long>(i);
            if (at >= 0) {
                if (!Same((*merged)[at], e) || at <= prev)
                    throw std::runtime_error("the arms of " + std::string(tag) +
                                             " disagree on element " + e.name);
                prev = at;
            } else {
                merged->insert(merged->begin() + (prev + 1), e);
                ++prev;
            }
        }
    }

    Generator &gen_;
};

class Generator {
  public:
    template <typename T>
    std::string Type() {
        std::string name = TypeName<T>::name;
        if (types_.count(name) != 0) return name;
        types_[name] = "";
        order_.push_back(name);
        static T dummy{};
        Collector c(*this);
        Walk(c, dummy);
        types_[name] = Complex(name, c.seq, attributes_[name]);
        return name;
    }
    template <typename T>
    std::string ItemType() {
        if constexpr (std::is_class_v<T>) {
            return Type<T>();
        } else {
            static T dummy{};
            Collector c(*this);
            Walk(c, dummy);
            return c.simple;
        }
    }
    // The attributes of the object types, given before their type is generated.
    void Attributes(const std::string &type, const std::string &text) { attributes_[type] = text; }
    std::string Types() const {
        std::string out;
        for (const std::string &n : order_) out += types_.at(n);
        return out;
    }

  private:
    static std::string Element(const Elem &e, const std::string &indent) {
        if (e.repeated)
            return indent + "<xs:element name=\"" + e.name + "\" type=\"" + e.type +
                   "\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>\n";
        if (e.item.empty())
            return indent + "<xs:element name=\"" + e.name + "\" type=\"" + e.type +
                   "\" minOccurs=\"0\"/>\n";
        std::string max = e.maxItems == 0 ? "unbounded" : std::to_string(e.maxItems);
        return indent + "<xs:element name=\"" + e.name + "\" minOccurs=\"0\">\n" + indent +
               "  <xs:complexType>\n" + indent + "    <xs:sequence>\n" + indent +
               "      <xs:element name=\"" + e.item + "\" type=\"" + e.itemType +
               "\" minOccurs=\"0\" maxOccurs=\"" + max + "\"/>\n" + indent +
               "    </xs:sequence>\n" + indent + "  </xs:complexType>\n" + indent +
               "</xs:element>\n";
    }
    static std::string Complex(const std::string &name, const std::vector<Elem> &seq,
                               const std::string &attributes) {
        std::string out = "  <xs:complexType name=\"" + name + "\">\n    <xs:sequence>\n";
        for (const Elem &e : seq) out += Element(e, "      ");
        out += "    </xs:sequence>\n" + attributes + "  </xs:complexType>\n";
        return out;
    }

    std::map<std::string, std::string> types_;
    std::map<std::string, std::string> attributes_;
    std::vector<std::string> order_;
};

template <typename T>
void Collector::Rec(const char *name, T &) {
    Add(name, gen_.Type<T>());
}
template <typename T>
void Collector::Ptr(const char *name, T *&) {
    Add(name, gen_.Type<T>());
}
template <typename N, typename T>
void Collector::Items(const char *item, N &, T *&) {
    Elem e{item, gen_.ItemType<T>(), "", "", 0};
    e.repeated = true;
    seq.push_back(e);
}
template <typename N, typename T>
void Collector::List(const char *name, const char *item, N &, T *&) {
    seq.push_back({name, "", item, gen_.ItemType<T>(), 0});
}

// The attributes of the objects that carry a name and an application block, and of the others.
const char kNamed[] =
    "    <xs:attribute name=\"name\" type=\"xs:string\" use=\"required\"/>\n"
    "    <xs:attribute name=\"appBlock\" type=\"xs:string\"/>\n";
const char kCall[] = "";

struct Root {
    const char *element;
    std::string (*type)(Generator &, const char *attributes);
    const char *attributes;
};

// The type of a root element, its attributes given before the type is generated.
template <typename T>
std::string TypeOf(Generator &g, const char *attributes) {
    g.Attributes(TypeName<T>::name, attributes);
    return g.Type<T>();
}

#define ZQX_ROOT(element, type, record, named) {element, TypeOf<record>, named ? kNamed : kCall},
const Root kRoots[] = {ZQX_OBJECTS(ZQX_ROOT)};
#undef ZQX_ROOT

}  // namespace
}  // namespace zqxml

int main() {
    using namespace zqxml;
    try {
        Generator gen;
        std::string root;
        for (const Root &r : kRoots) {
            root += std::string("        <xs:element name=\"") + r.element + "\" type=\"" +
                    r.type(gen, r.attributes) + "\"/>\n";
        }
        printf(
            "%s",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!-- The documents of the zqapi XML companion library (libzqxmlutil_solsp64.so).\n"
            "     Written by zqxml_schema from the library's record descriptions; do not edit.\n"
            "\n"
            "     A document is a zqDocument holding definitions (forms, fields, views, menus,\n"
            "     filters, active links, escalations, containers, images, data-source mappings "
            "and\n"
            "     pools), entry calls and stored form data, in any order. Every member of a "
            "record\n"
            "     is an element named after it, in the order given here; a number that is 0, an\n"
            "     empty name, a missing text, an empty list and an empty record are left out.\n"
            "     A record with a tag (dataType, action, operation, ...) holds the elements of "
            "the\n"
            "     arm its tag selects. Byte blocks are Base64. Texts are UTF-8. -->\n"
            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
            "elementFormDefault=\"qualified\">\n"
            "  <xs:element name=\"zqDocument\">\n"
            "    <xs:complexType>\n"
            "      <xs:choice minOccurs=\"0\" maxOccurs=\"unbounded\">\n");
        printf("%s", root.c_str());
        printf("%s",
               "      </xs:choice>\n"
               "      <xs:attribute name=\"version\" type=\"xs:unsignedInt\" use=\"required\"/>\n"
               "    </xs:complexType>\n"
               "  </xs:element>\n");
        printf("%s", gen.Types().c_str());
        printf("</xs:schema>\n");
    } catch (const std::exception &e) {
        fprintf(stderr, "zqxml_schema: %s\n", e.what());
        return 1;
    }
    return 0;
}
