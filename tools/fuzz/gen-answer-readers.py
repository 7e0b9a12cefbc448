#!/usr/bin/env python3
"""Writes, from the service proxy, one entry per operation: its name and the
expression with which the proxy reads the operation's result, so that the
answer fuzz target reads every answer exactly as the proxy does.

    gen-answer-readers.py VXTLabServiceProxy.cpp ServiceAnswerReaders.inc
"""
import re
import sys

source, target = sys.argv[1], sys.argv[2]
text = open(source, encoding="utf-8").read()
entries = []
for body in re.split(r"\n}\n", text):
    op = re.search(r'TSoapRequest request\(QStringLiteral\("(\w+)"\)', body)
    result = re.search(r"\n\s*return (.*response\..*);\s*$", body)
    if not op:
        continue
    if result:
        expr = result.group(1)
    elif "Call(request);" in body:
        expr = None  # an operation without a result
    else:
        sys.exit("no result read for " + op.group(1))
    entries.append((op.group(1), expr))
if not entries:
    sys.exit("no operation found in " + source)
with open(target, "w", encoding="utf-8") as out:
    out.write("// Written by tools/fuzz/gen-answer-readers.py from the service proxy.\n")
    for name, expr in entries:
        read = "[[maybe_unused]] const auto result = %s;" % expr if expr else ""
        out.write('{QStringLiteral("%s"), [](const TSoapResponse& response) { %s }},\n' % (name, read))
