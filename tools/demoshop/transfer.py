"""The shop's HTTP file-transfer page ("/FileTransfer.aspx"): one page that
takes the folder, the file, the action word and the login proof as query keys
and serves a folder of the data directory."""

import hashlib
import os
import secrets
import tempfile
from urllib.parse import parse_qsl

QUERY_KEYS = ("dir", "file", "action", "logincred")
GET_ACTIONS = {"LIST", "SIZE", "GET", "MKDIR", "DEL", "RMDIR"}
POST_ACTIONS = {"PUT", "RENAME"}
SALT = "mvbtk\u00e8"


class TransferError(Exception):
    def __init__(self, status, text):
        super().__init__(text)
        self.status = status
        self.text = text


def login_proof(login, password):
    return hashlib.md5((password + SALT + login).encode("utf-8")).hexdigest()


def parse_query(query):
    """{key: value} of the query; the keys must be known, once each, in order."""
    try:
        pairs = parse_qsl(query, keep_blank_values=True, strict_parsing=bool(query),
                          encoding="utf-8", errors="strict")
    except (ValueError, UnicodeDecodeError) as error:
        raise TransferError(400, "Invalid query: %s" % error) from None
    keys = [k for k, _ in pairs]
    for key in keys:
        if key not in QUERY_KEYS:
            raise TransferError(400, "Unknown query key %s" % key)
    if len(set(keys)) != len(keys):
        raise TransferError(400, "A query key is given twice")
    if keys != sorted(keys, key=QUERY_KEYS.index):
        raise TransferError(400, "Query keys out of order: %s" % ",".join(keys))
    values = dict(pairs)
    for key in ("file", "action"):
        if key not in values:
            raise TransferError(400, "Query key %s missing" % key)
    return values


def check_relative(path, allow_empty=False):
    """The path's parts; refuses "..", ".", empty parts, absolute paths,
    backslashes and control characters."""
    if path == "":
        if allow_empty:
            return []
        raise TransferError(400, "Empty path")
    if "\\" in path or path.startswith("/") or any(ord(c) < 32 for c in path):
        raise TransferError(400, "Invalid path")
    parts = path.rstrip("/").split("/")
    for part in parts:
        if part in ("", ".", ".."):
            raise TransferError(400, "Invalid path")
    return parts


def check_plain_name(name):
    if not name or name in (".", "..") or "/" in name or "\\" in name or any(
            ord(c) < 32 for c in name):
        raise TransferError(400, "Invalid name")
    return name


class TransferArea:
    def __init__(self, root, accounts, order_folder=None):
        """order_folder(name): the shop's folder of a registered sub-order
        number, or None; a path that starts with such a number lands in it,
        so the shop keeps each sub-order's pictures and lab order file with
        its record."""
        self.root = os.path.realpath(root)
        os.makedirs(os.path.join(self.root, "test"), exist_ok=True)
        self.accounts = list(accounts)
        self.order_folder = order_folder or (lambda name: None)

    def _target(self, values):
        parts = []
        folder = values.get("dir", "")
        if folder:
            parts += check_relative(folder.strip("/"))
        parts += check_relative(values["file"], allow_empty=values["action"] == "LIST")
        root = self.root
        if parts:
            numbered = self.order_folder(parts[0])
            if numbered is not None:
                root = os.path.realpath(numbered)
                parts = parts[1:]
        path = os.path.realpath(os.path.join(root, *parts))
        if path != root and not path.startswith(root + os.sep):
            raise TransferError(400, "Invalid path")
        return path, "/".join(parts)

    def check_login(self, values):
        proof = values.get("logincred")
        if proof is None:
            raise TransferError(403, "Login proof required")
        for login, password in self.accounts:
            if secrets.compare_digest(login_proof(login, password), proof.lower()):
                return login
        raise TransferError(403, "Invalid login proof")

    def handle(self, method, values, form):
        """(status, content type, body) of one request; form is the parsed
        multipart body of a POST ({name: (filename, bytes)})."""
        action = values["action"]
        if action not in GET_ACTIONS | POST_ACTIONS:
            raise TransferError(400, "Unsupported action %s" % action)
        if (method == "POST") != (action in POST_ACTIONS):
            raise TransferError(405, "Action %s does not take %s" % (action, method))
        self.check_login(values)
        path, relative = self._target(values)
        return getattr(self, "_" + action.lower())(path, relative, form)

    @staticmethod
    def _text(text):
        return 200, "text/plain; charset=utf-8", text.encode("utf-8")

    def _list(self, path, relative, form):
        if not os.path.isdir(path):
            return self._text("-1\n")
        names = sorted(os.listdir(path))
        return self._text("%d\n%s" % (len(names), "".join(n + "\n" for n in names)))

    def _size(self, path, relative, form):
        return self._text("%d" % (os.path.getsize(path) if os.path.isfile(path) else -1))

    def _get(self, path, relative, form):
        if not os.path.isfile(path):
            raise TransferError(404, "File %s not found" % relative)
        with open(path, "rb") as handle:
            return 200, "application/octet-stream", handle.read()

    def _mkdir(self, path, relative, form):
        if os.path.isfile(path):
            raise TransferError(409, "A file named %s exists" % relative)
        os.makedirs(path, exist_ok=True)
        return self._text("OK")

    def _del(self, path, relative, form):
        if not os.path.isfile(path):
            raise TransferError(404, "File %s not found" % relative)
        os.remove(path)
        return self._text("OK")

    def _rmdir(self, path, relative, form):
        if path == self.root or not os.path.isdir(path):
            raise TransferError(404, "Folder %s not found" % relative)
        try:
            os.rmdir(path)
        except OSError:
            raise TransferError(409, "Folder %s is not empty" % relative) from None
        return self._text("OK")

    def _put(self, path, relative, form):
        if "uploadedfile" not in form or form["uploadedfile"][0] is None:
            raise TransferError(400, "File part uploadedfile missing")
        if os.path.isdir(path):
            raise TransferError(409, "A folder named %s exists" % relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        handle, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".upload-")
        with os.fdopen(handle, "wb") as out:
            out.write(form["uploadedfile"][1])
        os.replace(tmp, path)
        return self._text("OK")

    def _rename(self, path, relative, form):
        if "RenameTo" not in form:
            raise TransferError(400, "Field RenameTo missing")
        new_name = check_plain_name(form["RenameTo"][1].decode("utf-8", "strict"))
        if not os.path.exists(path) or path == self.root:
            raise TransferError(404, "%s not found" % relative)
        numbered = self.order_folder(new_name) if os.path.dirname(path) == self.root else None
        if numbered is not None and os.path.isdir(path):
            # A folder renamed to a registered sub-order number: what it holds
            # joins that sub-order's folder.
            for name in os.listdir(path):
                if os.path.exists(os.path.join(numbered, name)):
                    raise TransferError(409, "%s/%s exists" % (new_name, name))
            for name in os.listdir(path):
                os.rename(os.path.join(path, name), os.path.join(numbered, name))
            os.rmdir(path)
            return self._text("OK")
        target = os.path.join(os.path.dirname(path), new_name)
        if os.path.exists(target):
            raise TransferError(409, "%s exists" % new_name)
        os.rename(path, target)
        return self._text("OK")


def parse_multipart(content_type, body):
    """{name: (filename or None, bytes)} of a multipart/form-data body."""
    media, _, params = content_type.partition(";")
    if media.strip().lower() != "multipart/form-data":
        raise TransferError(400, "multipart/form-data expected")
    boundary = None
    for param in params.split(";"):
        key, _, value = param.strip().partition("=")
        if key.lower() == "boundary":
            boundary = value.strip().strip('"')
    if not boundary:
        raise TransferError(400, "multipart boundary missing")
    delimiter = b"--" + boundary.encode("latin-1")
    chunks = body.split(delimiter)
    if len(chunks) < 3 or not chunks[-1].startswith(b"--"):
        raise TransferError(400, "Malformed multipart body")
    form = {}
    for chunk in chunks[1:-1]:
        if not chunk.startswith(b"\r\n") or not chunk.endswith(b"\r\n"):
            raise TransferError(400, "Malformed multipart part")
        head, sep, content = chunk[2:-2].partition(b"\r\n\r\n")
        if not sep:
            raise TransferError(400, "Malformed multipart part")
        name = filename = None
        for line in head.decode("utf-8", "replace").split("\r\n"):
            key, _, value = line.partition(":")
            if key.strip().lower() != "content-disposition":
                continue
            for item in value.split(";"):
                k, _, v = item.strip().partition("=")
                if k == "name":
                    name = v.strip('"')
                elif k == "filename":
                    filename = v.strip('"')
        if name is None:
            raise TransferError(400, "Multipart part without name")
        form[name] = (filename, content)
    return form
