"""SOAP 1.1 envelopes of the shop's web service, read and written on their own
terms: every request is checked against the schema (namespaces by URI, the
parameters and record members in order, types and enumeration names) and a
mismatch raises SoapError, which the server answers as a SOAP fault."""

import base64
import binascii
import re
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

import schema
from schema import NS_ARRAYS, NS_CONTRACT, NS_DATA, NS_SERIAL, NS_SOAP, NS_XSI


class SoapError(Exception):
    """A request that the service refuses; the text becomes the fault string."""


INT_RANGES = {"int": (-2**31, 2**31 - 1), "long": (-2**63, 2**63 - 1), "char": (0, 0xFFFF)}
RE_INT = re.compile(r"^[+-]?\d+$")
RE_DOUBLE = re.compile(r"^([+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?|-?INF|NaN)$")
RE_DECIMAL = re.compile(r"^[+-]?(\d+(\.\d*)?|\.\d+)$")
RE_DATETIME = re.compile(
    r"^-?(\d{4,})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)(\.\d+)?(Z|[+-]\d\d:\d\d)?$")
NILLABLE_MEMBER = ("string", "bytes")


def _local(tag):
    return tag.split("}", 1)[1] if tag.startswith("{") else tag


def _ns(tag):
    return tag[1:].split("}", 1)[0] if tag.startswith("{") else ""


def _is_nil(elem):
    value = elem.get("{%s}nil" % NS_XSI)
    if value is None:
        return False
    if value not in ("true", "1", "false", "0"):
        raise SoapError("invalid nil attribute on %s" % _local(elem.tag))
    return value in ("true", "1")


def _simple_children(elem, where):
    if len(elem):
        raise SoapError("%s: element expected to hold a value, found child %s"
                        % (where, _local(elem[0].tag)))


def parse_value(elem, type_code, where, nillable):
    """The Python value of one element of the given type, checked."""
    if _is_nil(elem):
        if not nillable:
            raise SoapError("%s: nil is not allowed here" % where)
        if len(elem) or (elem.text or "").strip():
            raise SoapError("%s: a nil element must be empty" % where)
        return None
    if type_code.startswith("rec:"):
        return parse_record(elem, type_code[4:], where)
    if type_code.startswith("arr:"):
        return parse_array(elem, type_code, where)
    _simple_children(elem, where)
    text = elem.text or ""
    if type_code == "string":
        return text
    stripped = text.strip()
    if type_code in INT_RANGES:
        low, high = INT_RANGES[type_code]
        if not RE_INT.match(stripped) or not low <= int(stripped) <= high:
            raise SoapError("%s: %r is not a valid %s" % (where, text, type_code))
        return int(stripped)
    if type_code == "bool":
        if stripped not in ("true", "false", "1", "0"):
            raise SoapError("%s: %r is not a valid boolean" % (where, text))
        return stripped in ("true", "1")
    if type_code == "double":
        if not RE_DOUBLE.match(stripped):
            raise SoapError("%s: %r is not a valid double" % (where, text))
        return float(stripped.replace("INF", "inf"))
    if type_code == "decimal":
        if not RE_DECIMAL.match(stripped):
            raise SoapError("%s: %r is not a valid decimal" % (where, text))
        return stripped
    if type_code == "datetime":
        m = RE_DATETIME.match(stripped)
        if not m or not (1 <= int(m.group(2)) <= 12 and 1 <= int(m.group(3)) <= 31
                         and int(m.group(4)) <= 24 and int(m.group(5)) <= 59
                         and int(m.group(6)) <= 59):
            raise SoapError("%s: %r is not a valid dateTime" % (where, text))
        return stripped
    if type_code == "bytes":
        try:
            return base64.b64decode("".join(stripped.split()), validate=True)
        except (binascii.Error, ValueError):
            raise SoapError("%s: invalid base64 content" % where) from None
    if type_code.startswith("enum:"):
        names = schema.ENUMS[type_code[5:]][1]
        if stripped not in names:
            raise SoapError("%s: %r is not a value name of %s (values are written by name)"
                            % (where, text, schema.ENUMS[type_code[5:]][0]))
        return stripped
    raise SoapError("%s: unknown type %s" % (where, type_code))


def parse_record(elem, record, where):
    members = schema.record_members(record)
    index = {name: i for i, (name, _) in enumerate(members)}
    namespace = schema.member_namespace(record)
    _no_text(elem, where)
    result = {}
    last = -1
    for child in elem:
        name = _local(child.tag)
        if _ns(child.tag) != namespace:
            raise SoapError("%s.%s: member in namespace %r, expected %r"
                            % (where, name, _ns(child.tag), namespace))
        if name not in index:
            raise SoapError("%s: %s has no member %s" % (where, record, name))
        if name in result:
            raise SoapError("%s: member %s written twice" % (where, name))
        if index[name] < last:
            raise SoapError("%s: member %s is out of order (after %s)"
                            % (where, name, members[last][0]))
        last = index[name]
        type_code = members[index[name]][1]
        nillable = type_code in NILLABLE_MEMBER or type_code[:4] in ("rec:", "arr:")
        result[name] = parse_value(child, type_code, "%s.%s" % (where, name), nillable)
    return result


def parse_array(elem, type_code, where):
    namespace, item = schema.item_name(type_code)
    inner = type_code[4:]
    _no_text(elem, where)
    items = []
    for i, child in enumerate(elem):
        if _ns(child.tag) != namespace or _local(child.tag) != item:
            raise SoapError("%s[%d]: item {%s}%s, expected {%s}%s"
                            % (where, i, _ns(child.tag), _local(child.tag), namespace, item))
        nillable = inner.startswith("rec:") or inner == "string"
        items.append(parse_value(child, inner, "%s[%d]" % (where, i), nillable))
    return items


def _no_text(elem, where):
    if (elem.text or "").strip():
        raise SoapError("%s: unexpected text content" % where)
    for child in elem:
        if (child.tail or "").strip():
            raise SoapError("%s: unexpected text content" % where)


def parse_request(body, soap_action_header):
    """(operation, {parameter: value}) of a request, or SoapError."""
    if soap_action_header is None:
        raise SoapError("SOAPAction header missing")
    if not (len(soap_action_header) >= 2 and soap_action_header.startswith('"')
            and soap_action_header.endswith('"')):
        raise SoapError("SOAPAction header must be enclosed in double quotes: %s"
                        % soap_action_header)
    action = soap_action_header[1:-1]
    prefix = schema.soap_action("")
    if not action.startswith(prefix):
        raise SoapError("SOAPAction %s is not an operation of %s" % (action, schema.SERVICE_NAME))
    operation = action[len(prefix):]
    if operation not in schema.OPERATIONS:
        raise SoapError("The operation %s is not served" % operation)
    if re.search(rb"<!DOCTYPE|<!ENTITY", body, re.IGNORECASE):
        raise SoapError("Document type declarations are not accepted")
    try:
        root = ET.fromstring(body)
    except ET.ParseError as error:
        raise SoapError("The request is not well-formed XML: %s" % error) from None
    if root.tag != "{%s}Envelope" % NS_SOAP:
        raise SoapError("Root element %s is not a SOAP 1.1 Envelope" % root.tag)
    bodies = [child for child in root if child.tag == "{%s}Body" % NS_SOAP]
    others = [child for child in root if child.tag not in
              ("{%s}Body" % NS_SOAP, "{%s}Header" % NS_SOAP)]
    if len(bodies) != 1 or others:
        raise SoapError("The envelope must hold one Body (and an optional Header) only")
    calls = list(bodies[0])
    if len(calls) != 1:
        raise SoapError("The Body must hold exactly one operation element")
    call = calls[0]
    if call.tag != "{%s}%s" % (NS_CONTRACT, operation):
        raise SoapError("Body element %s does not match the SOAPAction operation %s"
                        % (call.tag, operation))
    params, _ = schema.OPERATIONS[operation]
    expected = [("demandeur", "rec:Demandeur2")] + params
    children = list(call)
    _no_text(call, operation)
    names = [_local(c.tag) for c in children]
    if names != [n for n, _ in expected]:
        raise SoapError("%s: parameters %s, expected %s"
                        % (operation, names, [n for n, _ in expected]))
    values = {}
    for child, (name, type_code) in zip(children, expected):
        if _ns(child.tag) != NS_CONTRACT:
            raise SoapError("%s.%s: parameter in namespace %r, expected %r"
                            % (operation, name, _ns(child.tag), NS_CONTRACT))
        nillable = type_code in ("string", "datetime") or type_code[:4] in ("rec:", "arr:")
        values[name] = parse_value(child, type_code, "%s.%s" % (operation, name), nillable)
    return operation, values


# ---- writing ----

def _format_simple(value, type_code):
    if type_code == "bool":
        return "true" if value else "false"
    if type_code in ("int", "long", "char"):
        return str(int(value))
    if type_code == "double":
        value = float(value)
        if value != value:
            return "NaN"
        if value in (float("inf"), float("-inf")):
            return "INF" if value > 0 else "-INF"
        return repr(value)
    if type_code == "bytes":
        return base64.b64encode(value).decode("ascii")
    return escape(str(value))


def write_value(out, prefix, name, value, type_code):
    """Appends <prefix:name>value</prefix:name>; None is written as nil."""
    tag = "%s:%s" % (prefix, name) if prefix else name
    if value is None:
        out.append('<%s i:nil="true"/>' % tag)
        return
    if type_code.startswith("rec:"):
        record = type_code[4:]
        inner_prefix = "b" if schema.member_namespace(record) == NS_ARRAYS else "a"
        members = schema.record_members(record)
        unknown = set(value) - {member for member, _ in members}
        if unknown:
            raise ValueError("%s has no member %s" % (record, ", ".join(sorted(unknown))))
        out.append("<%s>" % tag)
        for member, member_type in members:
            if member in value:
                write_value(out, inner_prefix, member, value[member], member_type)
        out.append("</%s>" % tag)
        return
    if type_code.startswith("arr:"):
        namespace, item = schema.item_name(type_code)
        item_prefix = "b" if namespace == NS_ARRAYS else "a"
        out.append("<%s>" % tag)
        for entry in value:
            write_value(out, item_prefix, item, entry, type_code[4:])
        out.append("</%s>" % tag)
        return
    out.append("<%s>%s</%s>" % (tag, _format_simple(value, type_code), tag))


ENVELOPE_OPEN = ('<s:Envelope xmlns:s="%s"><s:Body>' % NS_SOAP)
ENVELOPE_CLOSE = "</s:Body></s:Envelope>"
RESULT_NAMESPACES = ' xmlns:a="%s" xmlns:b="%s" xmlns:i="%s" xmlns:z="%s"' % (
    NS_DATA, NS_ARRAYS, NS_XSI, NS_SERIAL)


def response(operation, result, mode="normal"):
    """The response envelope as bytes. mode: normal, nil (result written as
    nil) or absent (the result element left out)."""
    _, result_type = schema.OPERATIONS[operation]
    out = [ENVELOPE_OPEN, '<%sResponse xmlns="%s">' % (operation, NS_CONTRACT)]
    if mode != "absent":
        tag = "%sResult" % operation
        if mode == "nil" or result is None:
            out.append('<%s xmlns:i="%s" i:nil="true"/>' % (tag, NS_XSI))
        else:
            body = []
            write_value(body, "", tag, result, result_type)
            if result_type[:4] in ("rec:", "arr:"):
                body[0] = body[0][:-1] + RESULT_NAMESPACES + ">"
            out.extend(body)
    out.append("</%sResponse>" % operation)
    out.append(ENVELOPE_CLOSE)
    return ('<?xml version="1.0" encoding="utf-8"?>' + "".join(out)).encode("utf-8")


def fault(text, code="s:Client"):
    body = ('<?xml version="1.0" encoding="utf-8"?>' + ENVELOPE_OPEN
            + "<s:Fault><faultcode>%s</faultcode><faultstring xml:lang=\"en-US\">%s"
              "</faultstring></s:Fault>" % (escape(code), escape(text)) + ENVELOPE_CLOSE)
    return body.encode("utf-8")
