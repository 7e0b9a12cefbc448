#!/usr/bin/env python3
"""Writes the order-transfer service's record classes, its interface and its
SOAP proxy from interfaces/records/records.txt.

The table is the one place where the service's records, enumerations and
called operations are written; run this script after changing it and commit
the table with the files it writes:

    python3 tools/gen-records.py                  # writes the files
    python3 tools/gen-records.py --check          # fails when they are out of date
    python3 tools/gen-records.py --check-demoshop # compares the table with the demo shop
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "interfaces", "records", "records.txt")
RECORDS_DIR = os.path.join(ROOT, "interfaces", "records")
SERVICE_DIR = os.path.join(ROOT, "interfaces", "service")
PROXY_DIR = os.path.join(ROOT, "service", "soap")
BANNER = "// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.\n"

SIMPLE = {
    # code: (C++ type, default value, parameter type)
    "int": ("qint32", "0", "int"),
    "long": ("qint64", "0", "qint64"),
    "char": ("qint32", "0", "int"),
    "bool": ("bool", "false", "bool"),
    "double": ("double", "0", "double"),
    "string": ("QString", None, "const QString&"),
    "bytes": ("QByteArray", None, "const QByteArray&"),
}


class Record:
    def __init__(self, name, base):
        self.name = name
        self.base = base
        self.members = []
        self.external = None
        self.local = False


def fail(msg):
    sys.stderr.write("gen-records: %s\n" % msg)
    sys.exit(1)


def read_table(path=TABLE):
    enums, records, ops = {}, {}, []
    current = None
    externals, locals_ = {}, set()
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            words = line.split()
            where = "%s:%d" % (os.path.basename(path), number)
            if line.startswith("  "):
                if current is None or len(words) != 2:
                    fail("%s: member line outside a record or malformed" % where)
                current.members.append((words[0], words[1]))
                continue
            current = None
            if words[0] == "enum":
                enums[words[1]] = words[2:]
            elif words[0] == "record":
                base = None
                if len(words) == 4 and words[2] == ":":
                    base = words[3]
                elif len(words) != 2:
                    fail("%s: malformed record line" % where)
                current = records[words[1]] = Record(words[1], base)
            elif words[0] == "external":
                externals[words[1]] = words[2]
            elif words[0] == "local":
                locals_.add(words[1])
            elif words[0] == "op":
                params = [tuple(p.split(":", 1)) for p in words[3:]]
                ops.append((words[1], words[2], params))
            else:
                fail("%s: unknown line" % where)
    for name, header in externals.items():
        records[name].external = header
    for name in locals_:
        records[name].local = True
    check_types(enums, records, ops)
    return enums, records, ops


def check_types(enums, records, ops):
    def check(code, where):
        inner = code[4:] if code.startswith("arr:") else code
        if inner in SIMPLE or inner in ("datetime", "decimal"):
            return
        if inner.startswith("enum:") and inner[5:] in enums:
            return
        if inner.startswith("rec:") and inner[4:] in records:
            return
        fail("%s: unknown type %s" % (where, code))
    for record in records.values():
        if record.base and record.base not in records:
            fail("%s: unknown base %s" % (record.name, record.base))
        for member, code in record.members:
            check(code, "%s.%s" % (record.name, member))
    for name, result, params in ops:
        if result not in ("bool", "int", "string"):
            check(result, name)
        for pname, code in params:
            check(code, "%s.%s" % (name, pname))


def header_of(record_name, records):
    record = records[record_name]
    return record.external or "interfaces/records/%s.h" % record_name


def member_cpp_type(code):
    """(field type, getter type, setter parameter type, default) of a member."""
    if code in SIMPLE:
        cpp, default, param = SIMPLE[code]
        return cpp, cpp, "const %s&" % cpp if cpp in ("QString", "QByteArray") else cpp, default
    if code == "datetime":
        return "TXSDateTime*", "TXSDateTime*", "TXSDateTime*", "nullptr"
    if code == "decimal":
        return "TXSDecimal*", "TXSDecimal*", "TXSDecimal*", "nullptr"
    if code.startswith("enum:"):
        cpp = "ServiceEnums::" + code[5:]
        return cpp, cpp, cpp, None
    if code.startswith("rec:"):
        cpp = code[4:] + "*"
        return cpp, cpp, cpp, "nullptr"
    inner = code[4:]
    if inner in ("int", "char"):
        cpp = "QList<qint32>"
    elif inner == "string":
        cpp = "QStringList"
    elif inner.startswith("enum:"):
        cpp = "QList<ServiceEnums::%s>" % inner[5:]
    else:
        cpp = "QList<%s*>" % inner[4:]
    return cpp, cpp, "const %s&" % cpp, None


def owned(code):
    """"one" for an owned object, "list" for an owned list of records, else None."""
    if code in ("datetime", "decimal") or code.startswith("rec:"):
        return "one"
    if code.startswith("arr:rec:"):
        return "list"
    return None


def record_includes(record, records):
    includes = set()
    for _, code in record.members:
        inner = code[4:] if code.startswith("arr:") else code
        if inner == "datetime":
            includes.add("foundation/serializer/XSDateTime.h")
        if inner == "decimal":
            includes.add("foundation/serializer/XSDecimal.h")
        if inner.startswith("enum:"):
            includes.add("interfaces/records/ServiceEnums.h")
        if inner.startswith("rec:"):
            includes.add(header_of(inner[4:], records))
    if record.base:
        includes.add(header_of(record.base, records))
    else:
        includes.add("foundation/serializer/XMLSerializable.h")
    includes.discard(header_of(record.name, records))
    return sorted(includes)


def write_record_header(record, records):
    base = record.base or "TXMLSerializable"
    out = ["#pragma once\n", BANNER]
    out.append("// A record of the order-transfer service. Each member is sent and stored only\n"
               "// once its setter was called (also with \"\" or 0); the record owns its\n"
               "// date-times, nested records and the records of its arrays.\n\n")
    for inc in record_includes(record, records):
        out.append('#include "%s"\n' % inc)
    out.append("\n#include <QByteArray>\n#include <QList>\n#include <QString>\n#include <QStringList>\n\n")
    for _, code in record.members:
        if code.startswith("arr:rec:") and code[8:] == record.name:
            out.append("class %s;\n\n" % record.name)
    out.append("class %s : public %s {\n    Q_OBJECT\n" % (record.name, base))
    for member, code in record.members:
        field, getter, _, _ = member_cpp_type(code)
        out.append("    Q_PROPERTY(%s %s READ %s WRITE Set%s)\n" % (getter, member, member, member))
    out.append("public:\n")
    out.append("    Q_INVOKABLE explicit %s(QObject* parent = nullptr);\n" % record.name)
    out.append("    ~%s() override;\n\n" % record.name)
    for member, code in record.members:
        field, getter, param, _ = member_cpp_type(code)
        out.append("    %s %s() const { return F%s; }\n" % (getter, member, member))
        if owned(code) == "one":
            out.append("    // Takes ownership of value and frees the object it replaces.\n")
        elif owned(code) == "list":
            out.append("    // Takes ownership of the items and frees those it replaces.\n")
        out.append("    void Set%s(%s value);\n" % (member, param))
        out.append("    bool %s_Specified() const { return F%s_Specified; }\n" % (member, member))
    out.append("\n    bool IsPropertyStored(const QMetaProperty& prop) const override;\n\n")
    out.append("private:\n")
    for member, code in record.members:
        field, _, _, default = member_cpp_type(code)
        init = (" = %s" % default) if default else (
            "{}" if not code.startswith("enum:") else "{}")
        out.append("    %s F%s%s;\n" % (field, member, init))
    for member, _ in record.members:
        out.append("    bool F%s_Specified = false;\n" % member)
    out.append("};\n")
    return "".join(out)


def write_ownership_header():
    out = ["#pragma once\n", BANNER]
    out.append("// How a record takes the objects handed to its setters.\n\n"
               "#include <QList>\n\n#include <utility>\n\n"
               "namespace ServiceRecordOwnership {\n\n"
               "template <class T>\n"
               "void takeOwned(T*& field, T* value)\n"
               "{\n"
               "    if (field == value)\n"
               "        return;\n"
               "    delete field;\n"
               "    field = value;\n"
               "    // The record frees it; an earlier owner must not.\n"
               "    if (field && field->parent())\n"
               "        field->setParent(nullptr);\n"
               "}\n\n"
               "template <class T>\n"
               "void takeOwnedList(QList<T*>& field, const QList<T*>& value)\n"
               "{\n"
               "    const QList<T*> old = field;\n"
               "    field = value;\n"
               "    for (T* item : std::as_const(field))\n"
               "        if (item && item->parent())\n"
               "            item->setParent(nullptr);\n"
               "    for (T* item : old)\n"
               "        if (!field.contains(item))\n"
               "            delete item;\n"
               "}\n\n"
               "} // namespace ServiceRecordOwnership\n")
    return "".join(out)


def register_function(record):
    return "RegisterServiceRecord_%s" % record.name


def write_record_source(record):
    """One record's members and its registration, in a file of its own so that
    the records (and their meta-object code) compile side by side."""
    name = record.name
    base = record.base or "TXMLSerializable"
    out = [BANNER, "\n"]
    out.append('#include "interfaces/records/%s.h"\n\n' % name)
    out.append('#include "foundation/serializer/XMLSerializer.h"\n')
    if any(owned(code) for _, code in record.members):
        out.append('#include "interfaces/records/RecordOwnership.h"\n')
    out.append("\n")
    if any(owned(code) for _, code in record.members):
        out.append("using ServiceRecordOwnership::takeOwned;\n"
                   "using ServiceRecordOwnership::takeOwnedList;\n\n")
    out.append("%s::%s(QObject* parent) : %s(parent)\n{\n}\n\n" % (name, name, base))
    out.append("%s::~%s()\n{\n" % (name, name))
    for member, code in record.members:
        if owned(code) == "one":
            out.append("    delete F%s;\n" % member)
    for member, code in record.members:
        if owned(code) == "list":
            out.append("    qDeleteAll(F%s);\n" % member)
    out.append("}\n\n")
    for member, code in record.members:
        _, _, param, _ = member_cpp_type(code)
        out.append("void %s::Set%s(%s value)\n{\n" % (name, member, param))
        if owned(code) == "one":
            out.append("    takeOwned(F%s, value);\n" % member)
        elif owned(code) == "list":
            out.append("    takeOwnedList(F%s, value);\n" % member)
        else:
            out.append("    F%s = value;\n" % member)
        out.append("    F%s_Specified = true;\n}\n\n" % member)
    out.append("bool %s::IsPropertyStored(const QMetaProperty& prop) const\n{\n" % name)
    out.append("    if (prop.enclosingMetaObject() != &staticMetaObject)\n"
               "        return %s::IsPropertyStored(prop);\n" % base)
    out.append("    switch (prop.propertyIndex() - staticMetaObject.propertyOffset()) {\n")
    for index, (member, _) in enumerate(record.members):
        out.append("    case %d:\n        return F%s_Specified;\n" % (index, member))
    out.append("    default:\n        return %s::IsPropertyStored(prop);\n    }\n}\n\n" % base)
    out.append("// Called once by RegisterServiceRecords().\n"
               "void %s()\n{\n    TXMLSerializer::GlobalClassRegister<%s>();\n}\n\n" % (register_function(record), name))
    out.append('#include "moc_%s.cpp"\n' % name)
    return "".join(out)


def write_records_source(records, enums):
    own = [r for r in records.values() if not r.external]
    out = [BANNER, "\n"]
    out.append('#include "interfaces/records/ServiceRecords.h"\n\n')
    out.append('#include "foundation/serializer/XMLSerializer.h"\n\n#include <mutex>\n\n')
    out.append("// Each record's own file registers its class.\n")
    for record in own:
        out.append("void %s();\n" % register_function(record))
    # the table itself, for the tests and the wire names
    out.append("\n// " + "-" * 75 + " table\n\n")
    out.append("const QList<TServiceRecordInfo>& ServiceRecordTable()\n{\n")
    out.append("    static const QList<TServiceRecordInfo> table{\n")
    for record in records.values():
        members = ", ".join('{QStringLiteral("%s"), QStringLiteral("%s")}' % m for m in record.members)
        out.append('        {&%s::staticMetaObject, %s, {%s}},\n'
                   % (record.name, "true" if record.external else "false", members))
    out.append("    };\n    return table;\n}\n\n")
    out.append("void RegisterServiceRecords()\n{\n"
               "    static std::once_flag once;\n"
               "    std::call_once(once, [] {\n")
    for record in records.values():
        if record.external:
            out.append("        TXMLSerializer::RegisterArrayType<%s*>();\n" % record.name)
        else:
            out.append("        %s();\n" % register_function(record))
    for enum in enums:
        out.append("        TXMLSerializer::RegisterArrayType<ServiceEnums::%s>();\n" % enum)
    out.append("    });\n}\n")
    return "".join(out)


def write_records_header(records):
    out = ["#pragma once\n", BANNER]
    out.append("// Every record of the order-transfer service, the member table they were\n"
               "// written from, and their registration with the serializer.\n\n")
    for record in records.values():
        out.append('#include "%s"\n' % header_of(record.name, records))
    out.append('#include "interfaces/records/RecordList.h"\n#include "interfaces/records/ServiceEnums.h"\n')
    out.append("\n#include <QList>\n#include <QMetaObject>\n#include <QPair>\n#include <QString>\n\n")
    out.append("// One record of the table: its class, whether it is written by hand, and\n"
               "// its members in wire order as (class member name, type code).\n"
               "struct TServiceRecordInfo {\n"
               "    const QMetaObject* recordClass;\n"
               "    bool external;\n"
               "    QList<QPair<QString, QString>> members;\n"
               "};\n\n"
               "const QList<TServiceRecordInfo>& ServiceRecordTable();\n\n"
               "// Makes every record class and its arrays known to the serializer (and so to\n"
               "// the SOAP reader); once per process, any thread.\n"
               "void RegisterServiceRecords();\n")
    return "".join(out)


def write_enums_header(enums):
    out = ["#pragma once\n", BANNER]
    out.append("// The enumerations of the order-transfer service. Their values carry the\n"
               "// service's names and are written by name; the name of an enumeration on\n"
               "// the wire is its own with \"_\" read as \".\" (\"Tarif.TypeTarif\").\n\n")
    out.append("#include <QObject>\n\nnamespace ServiceEnums {\nQ_NAMESPACE\n\n")
    for enum, values in enums.items():
        out.append("enum class %s { %s };\nQ_ENUM_NS(%s)\n\n" % (enum, ", ".join(values), enum))
    out.append("} // namespace ServiceEnums\n\n")
    for enum in enums:
        out.append("using %s = ServiceEnums::%s;\n" % (enum, enum))
    return "".join(out)


def result_cpp(code):
    if code == "bool":
        return "bool"
    if code == "int":
        return "int"
    if code == "string":
        return "QString"
    if code == "arr:string":
        return "QStringList"
    if code == "arr:int":
        return "QList<qint32>"
    if code.startswith("rec:"):
        return "std::unique_ptr<%s>" % code[4:]
    if code.startswith("arr:rec:"):
        return "TRecordList<%s>" % code[8:]
    fail("unsupported result type %s" % code)


def param_cpp(code):
    if code in SIMPLE:
        return SIMPLE[code][2]
    if code == "datetime":
        return "const TXSDateTime*"
    if code.startswith("enum:"):
        return "ServiceEnums::" + code[5:]
    if code.startswith("rec:"):
        return "const %s*" % code[4:]
    if code == "arr:int":
        return "const QList<qint32>&"
    if code == "arr:string":
        return "const QStringList&"
    if code.startswith("arr:rec:"):
        return "const QList<%s*>&" % code[8:]
    fail("unsupported parameter type %s" % code)


def signature(op, cls=None):
    name, result, params = op
    args = ["const Demandeur2* demandeur"] + ["%s %s" % (param_cpp(c), p) for p, c in params]
    return "%s %s%s(%s)" % (result_cpp(result), (cls + "::") if cls else "", name, ", ".join(args))


def write_service_header(ops):
    out = ["#pragma once\n", BANNER]
    out.append("// IVXTLabService: the order-transfer web service as the program calls it.\n"
               "// Every operation takes the requester record first (\"demandeur\"); record\n"
               "// and array results are new objects owned by the caller, and an absent or\n"
               "// nil result is an empty one (no record, no item, \"\", false, 0). A call\n"
               "// returns or raises: ENetHttp for any HTTP status other than 200 (the\n"
               "// service's faults included), the transport's ESOAPHTTPException, the HTTP\n"
               "// library's connection errors, ESoapEnvelope for an answer that cannot be\n"
               "// read, ECancel when the calling task is cancelled. Nothing is retried here.\n"
               "//\n"
               "// Threads: each queue worker has a proxy of its own; a proxy is used by one\n"
               "// thread at a time.\n\n")
    out.append('#include "interfaces/records/ServiceRecords.h"\n\n'
               "#include <QList>\n#include <QString>\n#include <QStringList>\n#include <memory>\n\n")
    out.append("class IVXTLabService {\npublic:\n    virtual ~IVXTLabService() = default;\n\n"
               "    // Where the calls go: the service root (the server address of the\n"
               "    // settings); the endpoint is the root followed by \"VXTLabService.svc\".\n"
               "    virtual void SetServiceRoot(const QString& rootUrl) = 0;\n"
               "    virtual QString EndpointUrl() const = 0;\n\n")
    for op in ops:
        out.append("    virtual %s = 0;\n" % signature(op))
    out.append("};\n")
    return "".join(out)


def write_proxy_header(ops):
    out = ["#pragma once\n", BANNER]
    out.append("// The SOAP proxy of IVXTLabService: each operation becomes one request\n"
               "// envelope posted to the endpoint through the proxy's own transport.\n\n")
    out.append('#include "interfaces/service/VXTLabService.h"\n'
               '#include "service/soap/SoapProxyBase.h"\n\n')
    out.append("class TVXTLabServiceProxy : public TSoapProxyBase, public IVXTLabService {\npublic:\n"
               "    TVXTLabServiceProxy();\n\n"
               "    void SetServiceRoot(const QString& rootUrl) override { SetEndpointRoot(rootUrl); }\n"
               "    QString EndpointUrl() const override { return Endpoint(); }\n\n")
    for op in ops:
        out.append("    %s override;\n" % signature(op))
    out.append("};\n")
    return "".join(out)


def param_add(pname, code):
    q = 'QStringLiteral("%s")' % pname
    if code == "int" or code == "char":
        return "request.AddInt(%s, %s);" % (q, pname)
    if code == "long":
        return "request.AddInt64(%s, %s);" % (q, pname)
    if code == "bool":
        return "request.AddBool(%s, %s);" % (q, pname)
    if code == "double":
        return "request.AddDouble(%s, %s);" % (q, pname)
    if code == "string":
        return "request.AddString(%s, %s);" % (q, pname)
    if code == "datetime":
        return "request.AddDateTime(%s, %s);" % (q, pname)
    if code.startswith("enum:"):
        return "request.AddEnum(%s, QMetaEnum::fromType<ServiceEnums::%s>(), int(%s));" % (
            q, code[5:], pname)
    if code.startswith("rec:"):
        return "request.AddRecord(%s, %s);" % (q, pname)
    if code == "arr:int":
        return "request.AddIntArray(%s, %s);" % (q, pname)
    if code == "arr:string":
        return "request.AddStringArray(%s, %s);" % (q, pname)
    if code.startswith("arr:rec:"):
        return ("request.AddRecordArray(%s, &%s::staticMetaObject,\n"
                "                           QList<const QObject*>(%s.cbegin(), %s.cend()));") % (
            q, code[8:], pname, pname)
    fail("unsupported parameter type %s" % code)


def result_read(code):
    if code == "bool":
        return "return response.ResultBool();"
    if code == "int":
        return "return response.ResultInt();"
    if code == "string":
        return "return response.ResultString();"
    if code == "arr:string":
        return "return response.ResultStringArray();"
    if code == "arr:int":
        return "return response.ResultIntArray();"
    if code.startswith("rec:"):
        return "return response.ResultRecord<%s>();" % code[4:]
    if code.startswith("arr:rec:"):
        return "return TRecordList<%s>(response.ResultRecords<%s>());" % (code[8:], code[8:])
    fail("unsupported result type %s" % code)


def write_proxy_source(ops):
    out = [BANNER, "\n"]
    out.append('#include "service/soap/VXTLabServiceProxy.h"\n\n'
               '#include "service/soap/SoapRequest.h"\n'
               '#include "service/soap/SoapResponse.h"\n\n#include <QMetaEnum>\n\n')
    out.append("TVXTLabServiceProxy::TVXTLabServiceProxy() : TSoapProxyBase(QStringLiteral(\"IVXTLabService\"))\n"
               "{\n    RegisterServiceRecords();\n}\n")
    for op in ops:
        name, result, params = op
        out.append("\n%s\n{\n" % signature(op, "TVXTLabServiceProxy"))
        out.append('    TSoapRequest request(QStringLiteral("%s"), demandeur);\n' % name)
        for pname, code in params:
            out.append("    %s\n" % param_add(pname, code))
        out.append("    const TSoapResponse response = Call(request);\n")
        out.append("    %s\n}\n" % result_read(result))
    return "".join(out)


def outputs():
    enums, records, ops = read_table()
    files = {
        os.path.join(RECORDS_DIR, "ServiceEnums.h"): write_enums_header(enums),
        os.path.join(RECORDS_DIR, "ServiceRecords.h"): write_records_header(records),
        os.path.join(RECORDS_DIR, "ServiceRecords.cpp"): write_records_source(records, enums),
        os.path.join(SERVICE_DIR, "VXTLabService.h"): write_service_header(ops),
        os.path.join(PROXY_DIR, "VXTLabServiceProxy.h"): write_proxy_header(ops),
        os.path.join(PROXY_DIR, "VXTLabServiceProxy.cpp"): write_proxy_source(ops),
    }
    files[os.path.join(RECORDS_DIR, "RecordOwnership.h")] = write_ownership_header()
    for record in records.values():
        if not record.external:
            files[os.path.join(RECORDS_DIR, record.name + ".h")] = write_record_header(record, records)
            files[os.path.join(RECORDS_DIR, record.name + ".cpp")] = write_record_source(record)
    return files


def check_demoshop():
    """Compares the table with the demo shop's schema; prints each mismatch."""
    sys.path.insert(0, os.path.join(ROOT, "tools", "demoshop"))
    import schema  # noqa: E402
    enums, records, ops = read_table()
    bad = []
    for name, (_, values) in schema.ENUMS.items():
        if enums.get(name) != values:
            bad.append("enum %s: table %s, demo shop %s" % (name, enums.get(name), values))
    for name in enums:
        if name not in schema.ENUMS:
            bad.append("enum %s: not in the demo shop" % name)
    for name in sorted(set(records) | set(schema.RECORDS)):
        if name in records and records[name].local:
            continue
        mine = None
        if name in records:
            r = records[name]
            mine = (r.base, [(m.rstrip("_"), c) for m, c in r.members])
        theirs = schema.RECORDS.get(name)
        if theirs is not None:
            theirs = (theirs[0], list(theirs[1]))
        if mine != theirs:
            bad.append("record %s: table %s, demo shop %s" % (name, mine, theirs))
    table_ops = {name: (result, [tuple(p) for p in params]) for name, result, params in ops}
    for name in sorted(set(table_ops) | set(schema.OPERATIONS)):
        theirs = schema.OPERATIONS.get(name)
        theirs = (theirs[1], list(theirs[0])) if theirs else None
        if table_ops.get(name) != theirs:
            bad.append("operation %s: table %s, demo shop %s" % (name, table_ops.get(name), theirs))
    for line in bad:
        print(line)
    return not bad


def main(argv):
    if "--check-demoshop" in argv:
        return 0 if check_demoshop() else 1
    files = outputs()
    stale = []
    for path, text in sorted(files.items()):
        current = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as handle:
                current = handle.read()
        if current == text:
            continue
        if "--check" in argv:
            stale.append(os.path.relpath(path, ROOT))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(text)
    if stale:
        sys.stderr.write("gen-records: out of date: %s\n" % ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
