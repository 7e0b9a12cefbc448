"""The social network as the demo shop stands in for it: its login dialog
("/dialog/oauth/"), the shop service's redirect page ("facebook.aspx") that
hands the outcome to the application in hidden fields, and the Graph
interface ("/graph/v2.7/...": token exchange, "me", albums and photos, paged)
with the photo files ("/graph-files/<name>").

The demo user is "alex.demo@example.org" with the password "fb-demo1234":
twelve albums (five a page) of real photographs, one album of nine photos
(four a page). "locked.user@example.org" (same password) is refused by the
network with an error; Cancel on the dialog refuses the access.

A photo is listed with its full file and, when the photo folder holds one, a
small file "<stem>.small.jpg" beside it."""

import html
import os
import secrets
import struct
import threading
from urllib.parse import parse_qsl, quote, urlencode

import pictures

APP_ID = "demo-app-1042"
APP_SECRET = "demo-app-secret-7731"
USER_LOGIN = "alex.demo@example.org"
LOCKED_LOGIN = "locked.user@example.org"
USER_PASSWORD = "fb-demo1234"
USER_ID = "100042"
USER_NAME = "Alex Demo"
VERSION = "v2.7"

ALBUM_NAMES = ["Summer holidays", "Mountains", "City walks", "Family", "Garden", "Sea side",
               "Friends", "Winter", "Road trip", "Birthday", "Nature", "Sunsets"]
ALBUMS_PER_PAGE = 5
PHOTOS_PER_PAGE = 4

STYLE = ("body{font-family:sans-serif;background:#e9ebee;margin:0}"
         "header{background:#3b5998;color:#fff;padding:12px 20px;font-size:20px;font-weight:bold}"
         "main{max-width:380px;margin:28px auto;background:#fff;border-radius:8px;"
         "padding:20px 26px;box-shadow:0 2px 8px rgba(0,0,0,.15)}"
         "p.app{color:#555;margin:0 0 14px}label{display:block;font-size:14px;margin:10px 0 4px}"
         "input[type=text],input[type=password]{width:100%;box-sizing:border-box;padding:9px;"
         "font-size:15px;border:1px solid #bbb;border-radius:5px}"
         ".row{display:flex;gap:10px;margin-top:18px}"
         "button{flex:1;padding:10px;font-size:15px;border:0;border-radius:5px;cursor:pointer}"
         "#fbLogin{background:#3b5998;color:#fff}#fbCancel{background:#ddd}"
         ".error{color:#b00020;margin:8px 0}")


class SocialError(Exception):
    pass


def _page(title, body):
    return ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%s</title>"
            "<style>%s</style></head><body><header>Social network (demo)</header>"
            "<main>%s</main></body></html>" % (html.escape(title), STYLE, body))


def jpeg_size(path):
    """(width, height) from a JPEG's frame header, or None."""
    try:
        with open(path, "rb") as handle:
            data = handle.read(512 * 1024)
    except OSError:
        return None
    i = 2
    while i + 9 < len(data) and data[i] == 0xFF:
        marker = data[i + 1]
        length = struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack(">HH", data[i + 5:i + 9])
            return width, height
        i += 2 + length
    return None


class SocialNetwork:
    """The demo user's albums over the photographs of a folder, the codes
    and tokens handed out, and the login dialog's checks."""

    def __init__(self, base_url, photo_folder=None, shop_url=None):
        self.base_url = base_url
        # The shop service that hosts the redirect page.
        self.shop_url = shop_url or base_url
        self._lock = threading.Lock()
        self._codes = {}
        self._tokens = set()
        folder = photo_folder or pictures.PHOTO_FOLDERS[0]
        self.photo_folder = folder
        names = []
        if os.path.isdir(folder):
            names = sorted(n for n in os.listdir(folder)
                           if n.lower().endswith(".jpg") and not n.lower().endswith(".small.jpg"))
        self.files = {}
        photos = []
        for index, name in enumerate(names):
            size = jpeg_size(os.path.join(folder, name))
            if not size:
                continue
            stem = name[:-4]
            photo_id = "9%05d" % (index + 1)
            images = [{"width": size[0], "height": size[1], "file": name}]
            small = stem + ".small.jpg"
            small_size = jpeg_size(os.path.join(folder, small))
            if small_size:
                images.append({"width": small_size[0], "height": small_size[1], "file": small})
            self.files[name] = os.path.join(folder, name)
            if small_size:
                self.files[small] = os.path.join(folder, small)
            photos.append({"id": photo_id, "name": stem.replace("_", " "), "images": images,
                           "created_time": "2025-%02d-%02dT10:20:30+0200" % (index % 12 + 1,
                                                                             index % 27 + 1)})
        self.photos = photos
        # Album 1 holds up to nine photos (paged); the others a few each.
        self.albums = []
        for index, name in enumerate(ALBUM_NAMES):
            count = 9 if index == 0 else 1 + index % 3
            chosen = []
            for k in range(count if photos else 0):
                # Each album entry is a photo of its own on the network.
                photo = dict(photos[(index * 2 + k) % len(photos)])
                photo["id"] = "9%02d%03d" % (index + 1, k + 1)
                chosen.append(photo)
            self.albums.append({"id": "7%05d" % (index + 1), "name": name, "photos": chosen})

    # ---- login dialog ----

    def check_dialog(self, query):
        values = dict(parse_qsl(query, keep_blank_values=True))
        keys = [k for k, _ in parse_qsl(query, keep_blank_values=True)]
        expected = ["client_id", "redirect_uri", "state", "scope", "response_type", "display"]
        if keys != expected:
            raise SocialError("The login dialog expects the keys %s, got %s"
                              % (", ".join(expected), ", ".join(keys) or "none"))
        if values["client_id"] != APP_ID:
            raise SocialError("Unknown application %r" % values["client_id"])
        state = values["state"]
        if len(state) < 32 or any(c not in "0123456789abcdef" for c in state):
            raise SocialError("The state must be at least 128 random bits in hex")
        if not values["redirect_uri"].startswith(self.shop_url) or \
                not values["redirect_uri"].endswith("facebook.aspx"):
            raise SocialError("The redirect address is not the shop's page")
        if values["response_type"] != "code":
            raise SocialError("Only the code flow is served")
        return values

    def login_page(self, values, message=""):
        hidden = "".join("<input type=\"hidden\" name=\"%s\" value=\"%s\">"
                         % (html.escape(k), html.escape(v, quote=True)) for k, v in values.items())
        error = "<p class=\"error\" id=\"fbError\">%s</p>" % html.escape(message) if message else ""
        return _page("Log in", (
            "<p class=\"app\">Log in to let <b>Studio Lumi&egrave;re</b> see your photos.</p>%s"
            "<form method=\"post\" id=\"fbForm\">%s"
            "<label for=\"fbEmail\">E-mail</label><input type=\"text\" id=\"fbEmail\" name=\"email\">"
            "<label for=\"fbPassword\">Password</label>"
            "<input type=\"password\" id=\"fbPassword\" name=\"password\">"
            "<div class=\"row\"><button type=\"submit\" name=\"action\" value=\"cancel\" id=\"fbCancel\">"
            "Cancel</button><button type=\"submit\" name=\"action\" value=\"login\" id=\"fbLogin\">"
            "Log in</button></div></form>") % (error, hidden))

    def dialog_post(self, form):
        """The dialog's answer to its form: ("page", html) to show again, or
        ("redirect", address)."""
        values = {k: form.get(k, "") for k in
                  ("client_id", "redirect_uri", "state", "scope", "response_type", "display")}
        query = urlencode(values, quote_via=quote)
        values = self.check_dialog(query)
        target = values["redirect_uri"]
        if form.get("action") == "cancel":
            return "redirect", target + "?" + urlencode(
                {"error": "access_denied", "error_code": "200", "error_reason": "user_denied",
                 "error_description": "Permissions error", "state": values["state"]}, quote_via=quote)
        login = form.get("email", "").strip().lower()
        if form.get("password") != USER_PASSWORD or login not in (USER_LOGIN, LOCKED_LOGIN):
            return "page", self.login_page(values, "Wrong e-mail or password.")
        if login == LOCKED_LOGIN:
            return "redirect", target + "?" + urlencode(
                {"error": "access_denied", "error_reason": "account_locked",
                 "error_description": "This account is locked.", "state": values["state"]},
                quote_via=quote)
        code = secrets.token_hex(16)
        with self._lock:
            self._codes[code] = target
        return "redirect", target + "?" + urlencode({"code": code, "state": values["state"]},
                                                    quote_via=quote)

    def issue_code(self, redirect_uri):
        """A code as a login of the demo user would give (tests)."""
        code = secrets.token_hex(16)
        with self._lock:
            self._codes[code] = redirect_uri
        return code

    # ---- the shop's redirect page ----

    @staticmethod
    def result_page(query):
        values = dict(parse_qsl(query, keep_blank_values=True))
        fields = [("facebookQdrState", values.get("state", "")),
                  ("facebookQdrCode", values.get("code", "")),
                  ("facebookQdrErrorReason", values.get("error_reason", "")),
                  ("facebookQdrError", values.get("error", "")),
                  ("facebookQdrErrorDesc", values.get("error_description", ""))]
        inputs = "".join("<input type=\"hidden\" id=\"%s\" value=\"%s\">"
                         % (name, html.escape(value, quote=True)) for name, value in fields)
        text = "Connected, one moment..." if values.get("code") else "The login has ended."
        return _page("Social network", "<p>%s</p>%s" % (text, inputs))

    # ---- Graph ----

    def graph(self, path, query):
        """(status, JSON object) of a Graph request."""
        values = dict(parse_qsl(query, keep_blank_values=True))
        prefix = "/graph/%s/" % VERSION
        if not path.startswith(prefix):
            return 404, _error("Unknown version", "GraphMethodException", 12)
        node = path[len(prefix):]
        if node == "oauth/access_token":
            return self._exchange(values)
        with self._lock:
            known = values.get("access_token") in self._tokens
        if not known:
            return 400, _error("Invalid OAuth access token.", "OAuthException", 190)
        if node == "me":
            return 200, {"id": USER_ID, "name": USER_NAME}
        if node == "me/albums":
            data = [{"id": a["id"], "name": a["name"]} for a in self.albums]
            return 200, self._paged(data, values, ALBUMS_PER_PAGE, path)
        if node.endswith("/photos"):
            album = next((a for a in self.albums if a["id"] == node[:-len("/photos")]), None)
            if album is None:
                return 404, _error("Unsupported get request.", "GraphMethodException", 100)
            data = [self._photo(p) for p in album["photos"]]
            return 200, self._paged(data, values, PHOTOS_PER_PAGE, path)
        return 404, _error("Unsupported get request.", "GraphMethodException", 100)

    def _exchange(self, values):
        if values.get("client_id") != APP_ID or values.get("client_secret") != APP_SECRET:
            return 400, _error("Error validating client secret.", "OAuthException", 1)
        with self._lock:
            target = self._codes.pop(values.get("code", ""), None)
            if target is None or target != values.get("redirect_uri"):
                return 400, _error("This authorization code has been used.", "OAuthException", 100)
            token = secrets.token_hex(24)
            self._tokens.add(token)
        return 200, {"access_token": token, "token_type": "bearer", "expires_in": 5183944}

    def _photo(self, photo):
        files = self.base_url + "graph-files/"
        images = sorted(photo["images"], key=lambda i: -i["width"])
        return {"id": photo["id"], "name": photo["name"], "created_time": photo["created_time"],
                "picture": files + quote(images[-1]["file"]) + "?v=1",
                "images": [{"width": i["width"], "height": i["height"],
                            "source": files + quote(i["file"]) + "?v=1"} for i in images]}

    def _paged(self, data, values, per_page, path):
        try:
            after = max(0, int(values.get("after", "0")))
        except ValueError:
            after = 0
        page = {"data": data[after:after + per_page]}
        if after + per_page < len(data):
            query = {k: v for k, v in values.items() if k != "after"}
            query["after"] = str(after + per_page)
            page["paging"] = {"next": self.base_url.rstrip("/") + path + "?" +
                              urlencode(query, quote_via=quote)}
        return page

    def file_path(self, name):
        return self.files.get(name)


def _error(message, kind, code):
    return {"error": {"message": message, "type": kind, "code": code}}
