#!/usr/bin/env python3
"""Demo shop: stands in for the shop's SOAP web service ("VXTLabService.svc")
and its HTTP file-transfer page ("FileTransfer.aspx") on 127.0.0.1, for the
application's tests and for running the application without a real shop.

See README.md in this folder for the options and the control endpoint."""

import argparse
import json
import os
import shutil
import signal
import socket
import ssl
import sys
import tempfile
import threading
import time
import traceback
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, urlsplit

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import schema  # noqa: E402
import payment  # noqa: E402
import social  # noqa: E402
import soap  # noqa: E402
import transfer  # noqa: E402
from shop import Shop  # noqa: E402
from tlsca import make_test_ca  # noqa: E402

# Built-in defaults of the service secrets, the same as the application's
# own built-in defaults; both sides can override them.
DEFAULT_PASSWORD_PREFIX = "kQ7"
DEFAULT_PASSWORD_SUFFIX = "7Qk"
DEFAULT_ENROL_LOGIN = "PROFILE_HELPER_XY_ZQ"

MAX_BODY = 512 * 1024 * 1024
MAX_LOG = 20000
SLOW_CHUNK_SECONDS = 0.1

MALFORMED_ENVELOPE = (b'<?xml version="1.0" encoding="utf-8"?><s:Envelope xmlns:s="'
                      + schema.NS_SOAP.encode() + b'"><s:Body><Broken attr="x></s:Body>')

# The pages the shop serves to the embedded browser, styled as a real shop's.
PAGE_STYLE = ("body{margin:0;background:#faf8f5;color:#2b2b2b;"
              "font-family:Inter,'Helvetica Neue',Arial,sans-serif;font-size:16px;line-height:1.55}"
              "main{max-width:720px;margin:0 auto;padding:32px 28px 40px}"
              "h1{font-size:28px;font-weight:600;margin:0 0 6px}"
              "h2{font-size:19px;font-weight:600;margin:26px 0 6px}"
              ".lead{color:#6b6258;margin:0 0 18px}"
              "footer{margin-top:30px;padding-top:12px;border-top:1px solid #e4ddd3;"
              "color:#8a8177;font-size:14px}")

PRIVACY_PAGE = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                "<title>Privacy policy</title><style>" + PAGE_STYLE + "</style></head><body><main>"
                "<h1>Privacy policy</h1>"
                "<p class=\"lead\">Studio Lumi\u00e8re, photo and print</p>"
                "<p>We use your name, your addresses and your pictures only to make, deliver and "
                "invoice your orders. We never sell them and never share them with anyone but "
                "the carrier who brings your order.</p>"
                "<h2>Your pictures</h2>"
                "<p>The pictures you send are kept until your order is delivered, then deleted "
                "within thirty days, unless you ask us to keep them for a reprint.</p>"
                "<h2>Your account</h2>"
                "<p>You can read, correct or delete your details at any time from your account, "
                "or by writing to the studio.</p>"
                "<footer>Version <span id=\"policyVersion\">2026-01</span></footer>"
                "</main></body></html>")

# A page for the browser's own checks: an element whose id holds quotes.
QUOTED_IDS_PAGE = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Quoted ids</title>"
                   "</head><body><p id='say \"hi\"'>A paragraph whose id holds quotes.</p>"
                   "</body></html>")


class FaultBook:
    """Injected faults: each rule matches an operation (or "*") or a path
    with an optional action, and is used up after `times` matches."""

    def __init__(self):
        self._lock = threading.Lock()
        self._rules = []

    def add(self, rule):
        rule = dict(rule)
        if "kind" not in rule:
            raise ValueError("a fault needs a kind")
        rule.setdefault("times", 1)
        with self._lock:
            self._rules.append(rule)

    def clear(self):
        with self._lock:
            self._rules.clear()

    def rules(self):
        with self._lock:
            return [dict(r) for r in self._rules]

    def take(self, op=None, path=None, action=None, kinds=None, exclude=()):
        """The first matching rule (used once more); `kinds` limits the kinds
        looked at, `exclude` leaves kinds out."""
        with self._lock:
            for rule in self._rules:
                if kinds is not None and rule["kind"] not in kinds:
                    continue
                if rule["kind"] in exclude:
                    continue
                if "op" in rule and rule["op"] not in ("*", op):
                    continue
                if "op" in rule and op is None:
                    continue
                if "path" in rule and rule["path"] not in ("*", path):
                    continue
                if "action" in rule and rule["action"] != action:
                    continue
                if rule["times"] > 0:
                    rule["times"] -= 1
                    if rule["times"] == 0:
                        self._rules.remove(rule)
                return dict(rule)
        return None


class CallLog:
    def __init__(self):
        self._lock = threading.Lock()
        self._calls = []
        self._seq = 0

    def add(self, entry):
        with self._lock:
            self._seq += 1
            entry["seq"] = self._seq
            self._calls.append(entry)
            del self._calls[:-MAX_LOG]

    def calls(self):
        with self._lock:
            return list(self._calls)

    def clear(self):
        with self._lock:
            self._calls.clear()


def _loggable_params(params):
    """The simple parameters of a call, for the log; records are left out
    (the requester record carries the password)."""
    result = {}
    for name, value in params.items():
        if name == "demandeur":
            continue
        if isinstance(value, (int, float, str, bool)) or value is None:
            result[name] = value
        elif isinstance(value, list) and all(isinstance(v, (int, str)) for v in value):
            result[name] = value
        else:
            result[name] = "(record)"
    return result


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go out in separate writes: without this, each answer
    # on a kept-alive connection waits for the client's delayed ACK (~40 ms).
    disable_nagle_algorithm = True
    server_version = "DemoShop/1.0"
    timeout = 60

    # ---- plumbing ----

    def setup(self):
        if isinstance(self.request, ssl.SSLSocket):
            self.request.settimeout(10)
            try:
                self.request.do_handshake()
            except (ssl.SSLError, OSError):
                self.request.close()
                raise ConnectionAbortedError("TLS handshake failed") from None
        super().setup()

    def handle(self):
        try:
            super().handle()
        except (ConnectionError, ssl.SSLError, TimeoutError):
            pass

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("demoshop: %s\n" % (fmt % args))

    def do_GET(self):
        self._dispatch("GET")

    def do_POST(self):
        self._dispatch("POST")

    def do_PUT(self):
        self._dispatch("PUT")

    def do_DELETE(self):
        self._dispatch("DELETE")

    def _read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            chunks, total = [], 0
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    return b"".join(chunks)
                total += size
                if total > MAX_BODY:
                    raise ValueError("request body too large")
                chunks.append(self.rfile.read(size))
                self.rfile.readline()
        length = int(self.headers.get("Content-Length") or 0)
        if length < 0 or length > MAX_BODY:
            raise ValueError("request body too large")
        return self.rfile.read(length) if length else b""

    def _log_pending(self):
        """Enters the request in the call log before its answer leaves, so
        that a client that got its answer finds the call logged (the entry's
        later members are filled in place)."""
        entry = getattr(self, "_pending_entry", None)
        if entry is not None:
            self._pending_entry = None
            self.server.log.add(entry)

    def _send(self, status, content_type, body, fault=None, extra_headers=()):
        """Sends one answer, shaped by an injected fault when there is one."""
        self._log_pending()
        kind = fault["kind"] if fault else None
        if kind == "truncate":
            body = body[:int(fault.get("bytes", len(body) // 2))]
        if kind == "delay":
            time.sleep(float(fault.get("delay", 5)))
        self.send_response(status)
        if content_type:
            self.send_header("Content-Type", content_type)
        for name, value in extra_headers:
            self.send_header(name, value)
        if kind == "slow":
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            self._drip(body, float(fault.get("delay", 10)))
            return
        if status not in (204, 304):
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if status not in (204, 304) and self.command != "HEAD":
            self.wfile.write(body)

    def _drip(self, body, seconds):
        steps = max(1, int(seconds / SLOW_CHUNK_SECONDS))
        size = max(1, -(-len(body) // steps)) if body else 0
        for i in range(steps):
            piece = body[i * size:(i + 1) * size] if size else b""
            if piece:
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                self.wfile.flush()
            time.sleep(SLOW_CHUNK_SECONDS)
        rest = body[steps * size:] if size else b""
        if rest:
            self.wfile.write(b"%x\r\n%s\r\n" % (len(rest), rest))
        self.wfile.write(b"0\r\n\r\n")
        self.wfile.flush()

    def _send_injected(self, fault):
        """Answers an injected fault that replaces the answer; False when the
        fault only shapes the normal answer."""
        self._log_pending()
        kind = fault["kind"]
        if kind == "close":
            self.close_connection = True
            return True
        if kind == "soap-fault":
            self._send(int(fault.get("status", 500)), "text/xml; charset=utf-8",
                       soap.fault(fault.get("message", "Injected fault")))
            return True
        if kind == "status":
            self._send(int(fault.get("status", 500)), fault.get("contentType", "text/plain"),
                       fault.get("body", "").encode("utf-8"))
            return True
        if kind == "empty":
            self._send(200, fault.get("contentType", "text/xml; charset=utf-8"), b"")
            return True
        if kind == "content-type":
            self._send(200, fault.get("contentType", "text/html; charset=utf-8"),
                       fault.get("body", "<html><body>Service unavailable</body></html>")
                       .encode("utf-8"))
            return True
        if kind == "malformed":
            self._send(200, "text/xml; charset=utf-8", MALFORMED_ENVELOPE)
            return True
        if kind == "body":
            self._send(int(fault.get("status", 200)),
                       fault.get("contentType", "text/plain; charset=utf-8"),
                       fault.get("body", "").encode("utf-8"))
            return True
        return False

    def _dispatch(self, method):
        url = urlsplit(self.path)
        entry = {"time": time.time(), "method": method, "path": url.path}
        self._pending_entry = None
        if method == "POST" and url.path.endswith("/FileTransfer.aspx") and self._cut_upload(
                url, entry):
            return
        try:
            body = self._read_body() if method in ("POST", "PUT") else b""
        except ValueError as error:
            self.close_connection = True
            self._send(413, "text/plain", str(error).encode())
            return
        if url.path.startswith("/_control/"):
            self._control(method, url.path, body, url.query)
            return
        self._pending_entry = entry
        try:
            if url.path.endswith("/VXTLabService.svc"):
                self._soap(method, body, entry)
            elif url.path.endswith("/FileTransfer.aspx"):
                self._transfer(method, url, body, entry)
            elif url.path == "/_echo":
                self._echo(method, url, body, entry)
            elif url.path == "/privacy.html" and method == "GET":
                entry["status"] = 200
                self._send(200, "text/html; charset=utf-8", PRIVACY_PAGE.encode("utf-8"))
            elif url.path == "/quoted-ids.html" and method == "GET":
                entry["status"] = 200
                self._send(200, "text/html; charset=utf-8", QUOTED_IDS_PAGE.encode("utf-8"))
            elif payment.page_name(url.path) and method in ("GET", "POST"):
                self._payment(method, url, body, entry)
            elif url.path == "/dialog/oauth/" and method in ("GET", "POST"):
                self._social_dialog(method, url, body, entry)
            elif url.path.endswith("/facebook.aspx") and method == "GET":
                entry["kind"] = "social"
                entry["status"] = 200
                self._send(200, "text/html; charset=utf-8",
                           social.SocialNetwork.result_page(url.query).encode("utf-8"))
            elif url.path.startswith("/graph/") and method == "GET":
                self._social_graph(url, entry)
            elif url.path.startswith("/graph-files/") and method == "GET":
                self._social_file(url, entry)
            elif url.path == "/verdict-sample.html" and method == "GET":
                entry["status"] = 200
                self._send(200, "text/html; charset=utf-8",
                           payment.sample_verdict_page(url.query).encode("utf-8"))
            else:
                entry["status"] = 404
                self._send(404, "text/plain; charset=utf-8", b"Not found")
        finally:
            self._log_pending()

    # ---- SOAP ----

    def _soap(self, method, body, entry):
        entry["kind"] = "soap"
        action = self.headers.get("SOAPAction")
        op = None
        if action and action.startswith('"') and action.endswith('"'):
            op = action[1:-1].rsplit("/", 1)[-1]
        entry["op"] = op
        fault = self.server.faults.take(op=op, path=urlsplit(self.path).path)
        if fault:
            entry["injected"] = fault["kind"]
            entry["status"] = fault.get("status", 200)
            if self._send_injected(fault):
                return
        try:
            if method != "POST":
                raise soap.SoapError("The service takes POST requests only")
            content_type = self.headers.get("Content-Type", "")
            media, _, params = content_type.partition(";")
            charset = dict(p.strip().partition("=")[::2] for p in params.split(";") if p.strip())
            if media.strip().lower() != "text/xml" or charset.get("charset", "").strip(
                    '"').lower() != "utf-8":
                raise soap.SoapError("Content-Type must be text/xml; charset=utf-8, got %r"
                                     % content_type)
            operation, params = soap.parse_request(body, action)
            entry["op"] = operation
            entry["params"] = _loggable_params(params)
            requester = self.server.shop.check_requester(operation, params["demandeur"])
            entry["login"] = requester.login
            result = self.server.shop.call(operation, params, requester, body)
            mode = fault["kind"] if fault and fault["kind"] in ("nil", "absent") else "normal"
            answer = soap.response(operation, result, mode)
        except soap.SoapError as error:
            entry["status"] = 500
            entry["fault"] = str(error)
            self._send(500, "text/xml; charset=utf-8", soap.fault(str(error)), fault)
            return
        except Exception as error:  # the fault tells the client; the trace tells us
            traceback.print_exc()
            entry["status"] = 500
            entry["fault"] = "Internal error: %s" % error
            self._send(500, "text/xml; charset=utf-8",
                       soap.fault("Internal error: %s" % error, "s:Server"), fault)
            return
        entry["status"] = 200
        self._send(200, "text/xml; charset=utf-8", answer, fault)

    # ---- file transfer ----

    @staticmethod
    def _transfer_values(url):
        try:
            return transfer.parse_query(url.query)
        except transfer.TransferError:
            return {}

    def _cut_upload(self, url, entry):
        """The "cut" fault: reads only part of the request body, then drops
        the connection without an answer, as a network cut in the middle of
        an upload would. True when the fault was used."""
        values = self._transfer_values(url)
        fault = self.server.faults.take(path=url.path, action=values.get("action"),
                                        kinds=("cut",))
        if not fault:
            return False
        length = int(self.headers.get("Content-Length") or 0)
        keep = min(length, int(fault.get("bytes", length // 2)))
        if keep:
            self.rfile.read(keep)
        entry.update({k: values[k] for k in ("dir", "file", "action") if k in values})
        entry.update({"kind": "transfer", "injected": "cut", "status": 0, "received": keep})
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.server.log.add(entry)
        return True

    def _transfer(self, method, url, body, entry):
        entry["kind"] = "transfer"
        values = self._transfer_values(url)
        entry.update({k: values[k] for k in ("dir", "file", "action") if k in values})
        fault = self.server.faults.take(path=url.path, action=values.get("action"),
                                        exclude=("cut",))
        if fault:
            entry["injected"] = fault["kind"]
            entry["status"] = fault.get("status", 200)
            if self._send_injected(fault):
                return
        try:
            values = transfer.parse_query(url.query)
            form = {}
            if method == "POST":
                form = transfer.parse_multipart(self.headers.get("Content-Type", ""), body)
            status, content_type, answer = self.server.transfer.handle(method, values, form)
        except transfer.TransferError as error:
            entry["status"] = error.status
            entry["fault"] = error.text
            self._send(error.status, "text/plain; charset=utf-8", error.text.encode("utf-8"), fault)
            return
        except OSError as error:
            entry["status"] = 500
            entry["fault"] = str(error)
            self._send(500, "text/plain; charset=utf-8", b"Server error", fault)
            return
        entry["status"] = status
        self._send(status, content_type, answer, fault)

    # ---- payment pages ----

    def _payment(self, method, url, body, entry):
        entry["kind"] = "payment"
        name = payment.page_name(url.path)
        entry["page"] = name
        try:
            values = payment.parse_request(name, url.query, self.server.shop.shop_id())
            entry["orderId"] = values["orderId"]
            if method == "GET":
                page = payment.card_page(values)
            else:
                form = dict(parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True))
                code, message, text = payment.verdict(self.server.shop, values, form)
                entry["verdict"] = code
                page = payment.result_page(values["provider"], code, message, text)
        except payment.PaymentError as error:
            entry["status"] = 400
            entry["fault"] = str(error)
            self._send(400, "text/html; charset=utf-8", payment.error_page(str(error)).encode("utf-8"))
            return
        entry["status"] = 200
        self._send(200, "text/html; charset=utf-8", page.encode("utf-8"))

    # ---- the social network ----

    def _social_dialog(self, method, url, body, entry):
        entry["kind"] = "social"
        entry["op"] = "dialog"
        network = self.server.social
        try:
            if method == "GET":
                values = network.check_dialog(url.query)
                answer = ("page", network.login_page(values))
            else:
                form = dict(parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True))
                answer = network.dialog_post(form)
        except social.SocialError as error:
            entry["status"] = 400
            entry["fault"] = str(error)
            self._send(400, "text/html; charset=utf-8",
                       payment.error_page(str(error)).encode("utf-8"))
            return
        if answer[0] == "redirect":
            entry["status"] = 302
            self._send(302, "text/plain; charset=utf-8", b"", extra_headers=(("Location", answer[1]),))
            return
        entry["status"] = 200
        self._send(200, "text/html; charset=utf-8", answer[1].encode("utf-8"))

    def _social_graph(self, url, entry):
        entry["kind"] = "graph"
        entry["op"] = url.path
        fault = self.server.faults.take(path=url.path)
        if fault:
            entry["injected"] = fault["kind"]
            entry["status"] = fault.get("status", 200)
            if self._send_injected(fault):
                return
        status, answer = self.server.social.graph(url.path, url.query)
        entry["status"] = status
        self._send(status, "application/json; charset=utf-8",
                   json.dumps(answer).encode("utf-8"), fault)

    def _social_file(self, url, entry):
        entry["kind"] = "graph-file"
        name = url.path[len("/graph-files/"):]
        entry["op"] = name
        fault = self.server.faults.take(path=url.path)
        if fault:
            entry["injected"] = fault["kind"]
            entry["status"] = fault.get("status", 200)
            if self._send_injected(fault):
                return
        path = self.server.social.file_path(name)
        if path and fault and fault["kind"] == "cut":
            # The full length announced, half of it sent, then the line drops.
            with open(path, "rb") as handle:
                data = handle.read()
            self.send_response(200)
            self.send_header("Content-Type", "image/jpeg")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[:int(fault.get("bytes", len(data) // 2))])
            self.wfile.flush()
            self.close_connection = True
            return
        if not path:
            entry["status"] = 404
            self._send(404, "text/plain; charset=utf-8", b"Not found")
            return
        with open(path, "rb") as handle:
            data = handle.read()
        entry["status"] = 200
        self._send(200, "image/jpeg", data, fault)

    # ---- echo (HTTP client tests) ----

    def _echo(self, method, url, body, entry):
        entry["kind"] = "echo"
        fault = self.server.faults.take(path=url.path)
        if fault:
            entry["injected"] = fault["kind"]
            entry["status"] = fault.get("status", 200)
            if self._send_injected(fault):
                return
        query = dict(parse_qsl(url.query, keep_blank_values=True))
        entry["status"] = 200
        if "latin1" in query:
            self._send(200, "text/plain; charset=iso-8859-1", "caf\u00e9 cr\u00e8me".encode(
                "latin-1"), fault)
            return
        answer = {"method": method, "path": url.path, "query": query,
                  "headers": {k: v for k, v in self.headers.items()},
                  "body": body.decode("utf-8", "replace")}
        self._send(200, "application/json; charset=utf-8",
                   json.dumps(answer, ensure_ascii=False).encode("utf-8"), fault)

    # ---- control ----

    def _control(self, method, path, body, query=""):
        server = self.server
        try:
            if path == "/_control/log" and method == "GET":
                answer = {"calls": server.log.calls()}
            elif path == "/_control/log/clear" and method == "POST":
                server.log.clear()
                answer = {"ok": True}
            elif path == "/_control/fault" and method == "POST":
                rules = json.loads(body.decode("utf-8") or "{}")
                for rule in rules if isinstance(rules, list) else [rules]:
                    server.faults.add(rule)
                answer = {"ok": True}
            elif path == "/_control/faults" and method == "GET":
                answer = {"faults": server.faults.rules()}
            elif path == "/_control/faults/clear" and method == "POST":
                server.faults.clear()
                answer = {"ok": True}
            elif path == "/_control/consumer" and method == "POST":
                answer = {"record": server.shop.change_consumer(json.loads(body.decode("utf-8") or "{}"))}
            elif path == "/_control/shop" and method == "POST":
                answer = {"fileNames": server.shop.change_shop(json.loads(body.decode("utf-8") or "{}"))}
            elif path == "/_control/social/code" and method == "POST":
                request = json.loads(body.decode("utf-8") or "{}")
                answer = {"code": server.social.issue_code(request.get("redirect_uri", ""))}
            elif path == "/_control/payments" and method == "GET":
                answer = {"payments": server.shop.payments()}
            elif path == "/_control/account" and method == "GET":
                answer = server.shop.account(dict(parse_qsl(query)).get("login", ""))
            elif path == "/_control/orders" and method == "GET":
                answer = {"orders": server.shop.orders()}
            elif path == "/_control/info" and method == "GET":
                answer = {"port": server.server_address[1], "https": server.https,
                          "baseUrl": server.base_url, "dataDir": server.data_dir,
                          "operations": sorted(schema.OPERATIONS)}
            elif path == "/_control/stop" and method == "POST":
                threading.Thread(target=server.shutdown, daemon=True).start()
                answer = {"ok": True}
            else:
                self._send(404, "application/json", b'{"error": "unknown control request"}')
                return
        except (ValueError, TypeError) as error:
            self._send(400, "application/json", json.dumps({"error": str(error)}).encode())
            return
        self._send(200, "application/json; charset=utf-8",
                   json.dumps(answer, ensure_ascii=False).encode("utf-8"))


class DemoShopServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = False

    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        if isinstance(error, (ConnectionError, ssl.SSLError, TimeoutError)):
            return
        super().handle_error(request, client_address)


def parse_args(argv):
    parser = argparse.ArgumentParser(description="Demo shop on 127.0.0.1 (web service and "
                                                 "file transfer) for Quindra")
    parser.add_argument("--port", type=int, default=0, help="port to bind (default: a free one)")
    parser.add_argument("--port-file", required=True, help="file that receives the port number")
    parser.add_argument("--data-dir", help="folder for orders, uploads and accounts "
                                           "(default: a temporary folder removed at the end)")
    parser.add_argument("--fixture", default=os.path.join(HERE, "fixture"),
                        help="folder of the fixture shop")
    parser.add_argument("--https", action="store_true",
                        help="serve HTTPS with a test CA made at start")
    parser.add_argument("--ca-path-file", help="with --https: file that receives the test CA's path")
    parser.add_argument("--max-seconds", type=float, default=0,
                        help="stop after this many seconds (0: run until stopped)")
    parser.add_argument("--parent-pid", type=int, default=0,
                        help="stop when this process ends")
    parser.add_argument("--password-prefix", default=DEFAULT_PASSWORD_PREFIX)
    parser.add_argument("--password-suffix", default=DEFAULT_PASSWORD_SUFFIX)
    parser.add_argument("--enrol-login", default=DEFAULT_ENROL_LOGIN)
    parser.add_argument("--transfer-account", action="append", default=[],
                        metavar="LOGIN:PASSWORD",
                        help="one more account of the file-transfer page (repeatable)")
    parser.add_argument("--scale", type=int, default=1,
                        help="serve N copies of every print format and design template (benchmarks)")
    parser.add_argument("--social-photos",
                        help="folder of the social network's demo photos (default: the wallpapers)")
    parser.add_argument("--social-https-port-file",
                        help="also serve the social network over HTTPS on a port of its own "
                             "(with the test CA); this file receives that port")
    parser.add_argument("--social-ca-path-file",
                        help="with --social-https-port-file: file that receives the test CA's path")
    parser.add_argument("--verbose", action="store_true", help="log every request to stderr")
    return parser.parse_args(argv)


def _write_atomic(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as handle:
        handle.write(text)
    os.replace(tmp, path)


def _watch_parent(server, pid):
    while True:
        time.sleep(1)
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            server.shutdown()
            return
        except PermissionError:
            pass


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    cleanup = []
    data_dir = args.data_dir
    if not data_dir:
        data_dir = tempfile.mkdtemp(prefix="demoshop-")
        cleanup.append(data_dir)
    os.makedirs(data_dir, exist_ok=True)

    server = DemoShopServer(("127.0.0.1", args.port), Handler)
    port = server.server_address[1]
    scheme = "https" if args.https else "http"
    server.https = args.https
    server.base_url = "%s://127.0.0.1:%d/" % (scheme, port)
    server.data_dir = data_dir
    server.verbose = args.verbose
    server.faults = FaultBook()
    server.log = CallLog()
    secrets_config = {"passwordPrefix": args.password_prefix,
                      "passwordSuffix": args.password_suffix, "enrolLogin": args.enrol_login}
    # The social network answers on the shop's own address, or over HTTPS on
    # a listener of its own while the shop stays on plain http (./run.sh).
    social_server = None
    if args.social_https_port_file and not args.https:
        social_server = DemoShopServer(("127.0.0.1", 0), Handler)
        social_server.https = True
        social_server.base_url = "https://127.0.0.1:%d/" % social_server.server_address[1]
    social_url = social_server.base_url if social_server else server.base_url
    server.social = social.SocialNetwork(social_url, args.social_photos, shop_url=server.base_url)
    server.shop = Shop(args.fixture, data_dir, secrets_config, server.base_url, args.https, args.scale)
    accounts = server.shop.transfer_accounts()
    for account in args.transfer_account:
        login, sep, password = account.partition(":")
        if not sep:
            raise SystemExit("--transfer-account takes LOGIN:PASSWORD")
        accounts.append((login, password))
    server.transfer = transfer.TransferArea(os.path.join(data_dir, "transfer"), accounts,
                                           order_folder=server.shop.order_folder)

    if args.https or social_server:
        tls_dir = tempfile.mkdtemp(prefix="demoshop-tls-")
        cleanup.append(tls_dir)
        ca_path, cert, key = make_test_ca(tls_dir)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(cert, key)
        tls_server = server if args.https else social_server
        tls_server.socket = context.wrap_socket(tls_server.socket, server_side=True,
                                                do_handshake_on_connect=False)
        if args.ca_path_file:
            _write_atomic(args.ca_path_file, ca_path + "\n")
        if args.social_ca_path_file:
            _write_atomic(args.social_ca_path_file, ca_path + "\n")
    if social_server:
        # One shop behind both listeners: same state, faults and call log.
        for name in ("data_dir", "verbose", "faults", "log", "social", "shop", "transfer"):
            setattr(social_server, name, getattr(server, name))
        threading.Thread(target=social_server.serve_forever, kwargs={"poll_interval": 0.2},
                         daemon=True).start()
        _write_atomic(args.social_https_port_file, "%d\n" % social_server.server_address[1])
    elif args.social_https_port_file:
        _write_atomic(args.social_https_port_file, "%d\n" % port)

    if args.max_seconds > 0:
        timer = threading.Timer(args.max_seconds, server.shutdown)
        timer.daemon = True
        timer.start()
    if args.parent_pid > 0:
        threading.Thread(target=_watch_parent, args=(server, args.parent_pid), daemon=True).start()
    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.shutdown,
                                                              daemon=True).start())

    _write_atomic(args.port_file, "%d\n" % port)
    if args.verbose:
        sys.stderr.write("demoshop: serving %s (data in %s)\n" % (server.base_url, data_dir))
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
        if social_server:
            social_server.shutdown()
            social_server.server_close()
        for folder in cleanup:
            shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
