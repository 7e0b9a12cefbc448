"""Self-test of the demo shop: starts it as a process on 127.0.0.1 and talks
to it over HTTP(S) with envelopes written by hand here."""

import hashlib
import http.client
import json
import os
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET
from urllib.parse import quote

HERE = os.path.dirname(os.path.abspath(__file__))
SHOP = os.path.join(os.path.dirname(HERE), "demoshop.py")
sys.path.insert(0, os.path.dirname(HERE))

import schema  # noqa: E402
import soap  # noqa: E402

NS = {"s": schema.NS_SOAP, "t": schema.NS_CONTRACT, "a": schema.NS_DATA,
      "b": schema.NS_ARRAYS, "i": schema.NS_XSI}
PREFIX, SUFFIX = "Ab1", "Yz9"
CUSTOMER, CUSTOMER_PASSWORD = "claire.martin@example.org", "demo1234"


class ShopProcess:
    def __init__(self, https=False, social_https=False):
        self.tmp = tempfile.TemporaryDirectory()
        port_file = os.path.join(self.tmp.name, "port")
        ca_file = os.path.join(self.tmp.name, "ca-path")
        command = [sys.executable, SHOP, "--port-file", port_file, "--max-seconds", "120",
                   "--data-dir", os.path.join(self.tmp.name, "data"),
                   "--password-prefix", PREFIX, "--password-suffix", SUFFIX,
                   "--enrol-login", "enrol-test"]
        if https:
            command += ["--https", "--ca-path-file", ca_file]
        social_port_file = os.path.join(self.tmp.name, "social-port")
        if social_https:
            command += ["--social-https-port-file", social_port_file, "--social-ca-path-file", ca_file]
        self.process = subprocess.Popen(command)
        deadline = time.time() + 30
        while not os.path.exists(port_file):
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("demo shop did not start")
            time.sleep(0.05)
        with open(port_file) as handle:
            self.port = int(handle.read())
        self.ca = None
        self.social_ca = None
        if https:
            with open(ca_file) as handle:
                self.ca = handle.read().strip()
        if social_https:
            with open(social_port_file) as handle:
                self.social_port = int(handle.read())
            with open(ca_file) as handle:
                self.social_ca = handle.read().strip()
        self.data = os.path.join(self.tmp.name, "data")

    def connection(self, trust=True):
        if self.ca is None:
            return http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        context = ssl.create_default_context(cafile=self.ca if trust else None)
        return http.client.HTTPSConnection("127.0.0.1", self.port, timeout=30, context=context)

    def request(self, method, path, body=None, headers=None):
        conn = self.connection()
        try:
            conn.request(method, path, body=body, headers=headers or {})
            response = conn.getresponse()
            return response.status, response.getheader("Content-Type"), response.read()
        finally:
            conn.close()

    def control(self, path, value=None):
        post = value is not None or path.endswith(("clear", "stop"))
        body = json.dumps(value).encode() if value is not None else (b"" if post else None)
        status, _, answer = self.request("POST" if post else "GET", "/_control/" + path, body)
        assert status == 200, answer
        return json.loads(answer)

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        self.tmp.cleanup()


def requester(login=CUSTOMER, password=CUSTOMER_PASSWORD, extra=""):
    wrapped = PREFIX + password + SUFFIX if password else ""
    return ('<demandeur xmlns:q="%s">%s<q:Login>%s</q:Login><q:Password>%s</q:Password>'
            '<q:TypeDemandeur>Consommateur</q:TypeDemandeur><q:Version>d1.0.0osx</q:Version>'
            '</demandeur>' % (schema.NS_DATA, extra, login, wrapped))


def envelope(op, params, demandeur=None):
    return ('<?xml version="1.0" encoding="utf-8"?><soapenv:Envelope xmlns:soapenv="%s">'
            '<soapenv:Body><x:%s xmlns:x="%s" xmlns="%s">%s%s</x:%s></soapenv:Body>'
            '</soapenv:Envelope>' % (schema.NS_SOAP, op, schema.NS_CONTRACT, schema.NS_CONTRACT,
                                     demandeur if demandeur is not None else requester(),
                                     params, op)).encode("utf-8")


class DemoShopTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.shop = ShopProcess()

    @classmethod
    def tearDownClass(cls):
        cls.shop.stop()

    def setUp(self):
        self.shop.control("faults/clear")

    def call(self, op, params="", demandeur=None, action=None, content_type=None):
        headers = {"Content-Type": content_type or "text/xml; charset=utf-8",
                   "SOAPAction": action if action is not None else
                   '"%s"' % schema.soap_action(op)}
        status, ctype, body = self.shop.request("POST", "/VXTLabService.svc",
                                                envelope(op, params, demandeur), headers)
        return status, body

    def result(self, op, params="", demandeur=None):
        status, body = self.call(op, params, demandeur)
        self.assertEqual(status, 200, body)
        root = ET.fromstring(body)
        found = root.find("s:Body/t:%sResponse/t:%sResult" % (op, op), NS)
        return found

    def fault_text(self, op, params="", demandeur=None, **kw):
        status, body = self.call(op, params, demandeur, **kw)
        self.assertEqual(status, 500, body)
        return ET.fromstring(body).find("s:Body/s:Fault/faultstring", NS).text

    # ---- requests and checks ----

    def test_answers_a_well_formed_call_with_its_result(self):
        result = self.result("GetChannels", "<photographeId>1042</photographeId>")
        channels = result.findall("a:Channel", NS)
        self.assertGreaterEqual(len(channels), 3)
        self.assertEqual(channels[0].find("a:NomTechnique", NS).text, "CH_GLOSSY_102x152")

    def test_refuses_wrong_requests_with_a_fault(self):
        cases = [
            ("no quotes around SOAPAction", dict(action=schema.soap_action("GetChannels")),
             "<photographeId>1042</photographeId>", "double quotes"),
            ("wrong content type", dict(content_type="application/soap+xml; charset=utf-8"),
             "<photographeId>1042</photographeId>", "Content-Type"),
            ("parameter missing", {}, "", "parameters"),
            ("parameter in no namespace", {},
             '<photographeId xmlns="">1042</photographeId>', "namespace"),
            ("integer not a number", {}, "<photographeId>abc</photographeId>", "valid int"),
        ]
        for name, kw, params, expected in cases:
            with self.subTest(name):
                self.assertIn(expected, self.fault_text("GetChannels", params, **kw))

    def test_requester_is_checked(self):
        cases = [
            ("CodeLangue sent", requester(extra="<q:CodeLangue>fr</q:CodeLangue>"), "CodeLangue"),
            ("wrong password", requester(password="nope"), "Access denied"),
            ("password not wrapped", requester().replace(PREFIX, ""), "Access denied"),
            ("members out of order", requester().replace(
                "<q:Login>%s</q:Login>" % CUSTOMER, "") .replace(
                "</demandeur>", "<q:Login>%s</q:Login></demandeur>" % CUSTOMER), "out of order"),
            ("profile by number", requester().replace(">Consommateur<", ">1<"), "by name"),
            ("version text", requester().replace("d1.0.0osx", "1.0.0"), "version"),
            ("requester nil", '<demandeur xmlns:i="%s" i:nil="true"/>' % schema.NS_XSI, "missing"),
        ]
        for name, demandeur, expected in cases:
            with self.subTest(name):
                self.assertIn(expected, self.fault_text(
                    "GetChannels", "<photographeId>1042</photographeId>", demandeur))

    def test_customer_record_answers_nil_to_a_wrong_password(self):
        for name, demandeur in [("wrong password", requester(password="nope")),
                                ("unknown login", requester(login="nobody@example.org"))]:
            with self.subTest(name):
                boot = self.result("GetQDRconsumerByLogin", "<login>%s</login>" % CUSTOMER, demandeur)
                self.assertEqual(boot.get("{%s}nil" % schema.NS_XSI), "true")
        self.assertIn("Access denied", self.fault_text(
            "GetConsumerByLogin", "<login>%s</login>" % CUSTOMER, requester(password="nope")))

    def test_namespaces_are_matched_by_uri_not_prefix(self):
        other = requester().replace("xmlns:q=", "xmlns:zz=").replace("<q:", "<zz:").replace(
            "</q:", "</zz:")
        result = self.result("GetChannels", "<photographeId>1042</photographeId>", other)
        self.assertTrue(result.findall("a:Channel", NS))

    def test_language_calls_need_no_account_and_enrolment_login_checks_the_shop_code(self):
        anonymous = requester(login="", password="")
        choices = self.result("GetLangChoices", "<appId>4</appId>", anonymous)
        self.assertIn("fr", [c.find("a:IsoCode", NS).text for c in choices])
        enrol = requester(login="enrol-test", password="")
        # The code as the application sends it (no separators), as printed,
        # in lower case, and the shop's former code; another shop's is refused.
        for code, expected in (("DM1042", "true"), ("DM-1042", "true"), ("dm 10.42", "true"),
                               ("DEMO-1042", "true"), ("DM1043", "false"), ("", "false")):
            with self.subTest(code):
                valid = self.result("IsCodeAssistantCDValid",
                                    "<clefActivation>%s</clefActivation>" % code, enrol)
                self.assertEqual(valid.text, expected)
        self.assertIn("Access denied", self.fault_text(
            "GetChannels", "<photographeId>1042</photographeId>", enrol))

    def test_account_made_with_the_shop_code_logs_in(self):
        enrol = requester(login="enrol-test", password="")
        consumer = ('<consommateur xmlns:a="%s"><a:Civilite>1</a:Civilite>'
                    '<a:Email>n@example.org</a:Email><a:Login>new.customer</a:Login><a:Nom>New</a:Nom>'
                    '<a:Password>s3cret!</a:Password><a:PhotographeId>1042</a:PhotographeId>'
                    '<a:TypeCons>67</a:TypeCons></consommateur>' % schema.NS_DATA)
        address = ('<adresseCourante xmlns:a="%s"><a:CodePostal>1000</a:CodePostal><a:Rue>Main street 1'
                   '</a:Rue><a:Type>C</a:Type><a:Ville>Town</a:Ville></adresseCourante>'
                   '<adresseFacturation xmlns:i="%s" i:nil="true"/>' % (schema.NS_DATA, schema.NS_XSI))
        # The addresses sent before the account exists belong to nobody.
        loose = ('<adresse xmlns:a="%s"><a:CodePostal>1000</a:CodePostal><a:Type>COUR</a:Type>'
                 '</adresse>' % schema.NS_DATA)
        self.assertGreater(int(self.result("AddAddress", loose, enrol).text), 0)
        params = "<key>DM1042</key>" + consumer + address
        new_id = int(self.result("AddConsumerByCodeAssistantCD", params, enrol).text)
        self.assertGreater(new_id, 0)
        self.assertEqual(self.result("AddConsumerByCodeAssistantCD", params, enrol).text, "-1")
        self.assertEqual(self.result("ExistLogin", "<login>new.customer</login>", enrol).text, "true")
        customer = requester(login="new.customer", password="s3cret!")
        boot = self.result("GetQDRconsumerByLogin", "<login>new.customer</login>", customer)
        self.assertEqual(boot.find("a:Id", NS).text, str(new_id))
        addresses = self.result("GetConsumerShippingAddresses", "<consId>%d</consId>" % new_id,
                                customer)
        self.assertEqual(addresses.find("a:Adresse/a:Ville", NS).text, "Town")
        with open(os.path.join(self.shop.data, "state.json")) as handle:
            self.assertNotIn("s3cret!", handle.read())
        # Another customer's data stays closed.
        self.assertIn("Access denied", self.fault_text(
            "GetConsumerShippingAddresses", "<consId>9001</consId>", customer))

    def test_enumeration_and_integer_array_parameters(self):
        groups = self.result("GetPhotographerProductGroups",
                             "<photId>1042</photId><typeGrp>Tirages_TypePapier</typeGrp>")
        self.assertEqual(len(groups.findall("a:GroupeProduitPhotographe", NS)), 2)
        self.assertEqual(groups.find("a:GroupeProduitPhotographe/a:Type", NS).text,
                         "Tirages_TypePapier")
        tarifs = self.result("GetPrintsTarifs", '<tirageIds><b:int xmlns:b="%s">101</b:int>'
                             '<b:int xmlns:b="%s">105</b:int></tirageIds>'
                             % (schema.NS_ARRAYS, schema.NS_ARRAYS))
        self.assertEqual({t.find("a:TirageId", NS).text for t in tarifs}, {"101", "105"})
        self.assertIn("item", self.fault_text(
            "GetPrintsTarifs", '<tirageIds><a:int xmlns:a="%s">1</a:int></tirageIds>'
            % schema.NS_DATA))

    def test_shop_picture_answers_follow_the_checksum(self):
        first = self.result("GetPhotographerLogo", "<photId>1042</photId><md5>DELETED</md5>")
        md5 = first.find("a:MD5", NS).text
        self.assertTrue(first.find("a:Image", NS).text)
        same = self.result("GetPhotographerLogo", "<photId>1042</photId><md5>%s</md5>" % md5)
        self.assertEqual(same.get("{%s}nil" % schema.NS_XSI), "true")
        self.assertIn("md5", self.fault_text("GetPhotographerLogo",
                                             "<photId>1042</photId><md5></md5>"))

    def test_control_changes_the_customer_and_the_shop_files(self):
        self.shop.control("consumer", {"login": CUSTOMER, "record": {"LastUpdateBook": "2030-01-02T03:04:05"},
                                       "boot": {"HasPrint": False, "Message": "Closed on Monday"}})
        try:
            boot = self.result("GetQDRconsumerByLogin", "<login>%s</login>" % CUSTOMER)
            self.assertEqual(boot.find("a:LastUpdateBook", NS).text, "2030-01-02T03:04:05")
            self.assertEqual(boot.find("a:HasPrint", NS).text, "false")
            self.assertEqual(boot.find("a:Message", NS).text, "Closed on Monday")
        finally:
            self.shop.control("consumer", {"login": CUSTOMER, "boot": {"HasPrint": True, "Message": ""}})
        self.shop.control("shop", {"fileNames": {"priceList": "../x.pdf"}, "files": {"logo": ""}})
        try:
            price = self.result("GetPhotographerPriceList", "<photId>1042</photId><md5>DELETED</md5>")
            self.assertEqual(price.find("a:Nom", NS).text, "../x.pdf")
            logo = self.result("GetPhotographerLogo", "<photId>1042</photId><md5>DELETED</md5>")
            self.assertIsNone(logo.find("a:Image", NS))
        finally:
            self.shop.control("shop", {"fileNames": {"priceList": None}, "files": {"logo": None}})
        logo = self.result("GetPhotographerLogo", "<photId>1042</photId><md5>DELETED</md5>")
        self.assertTrue(logo.find("a:Image", NS).text)

    def test_every_operation_is_served(self):
        self.shop.control("log/clear")
        for op in sorted(schema.OPERATIONS):
            with self.subTest(op):
                status, body = self.call(op, minimal_params(op))
                self.assertIn(status, (200, 500))
                if status == 200:
                    # The answer obeys the same rules as the requests.
                    result = ET.fromstring(body).find("s:Body/t:%sResponse/t:%sResult" % (op, op), NS)
                    soap.parse_value(result, schema.OPERATIONS[op][1], op, True)
                if status == 500:
                    text = ET.fromstring(body).find("s:Body/s:Fault/faultstring", NS).text
                    self.assertNotIn("Internal error", text)
                    self.assertNotIn("not served", text)

    def test_catalogue_walk_answers_obey_the_schema(self):
        arr = '<b:int xmlns:b="%s">%%d</b:int>' % schema.NS_ARRAYS
        calls = [("GetConsumerPrints", "<consommateurId>9001</consommateurId>"),
                 ("GetConsumerTemplates", "<consommateurId>9001</consommateurId>"),
                 ("GetConsumerAlbums", "<consommateurId>9001</consommateurId>"),
                 ("GetQDRtemplatesTervaloBase", ""), ("GetTemplatesCalendrier", ""),
                 ("GetQDRGammeFonds", ""), ("GetScrapFrames", ""),
                 ("GetPhotographerById", "<id>1042</id>"),
                 ("GetPhotographerFrontPrint", "<PhotId>1042</PhotId>"),
                 ("GetQDRconsumerByLogin", "<login>%s</login>" % CUSTOMER),
                 ("GetConsumerByLogin", "<login>%s</login>" % CUSTOMER),
                 ("GetConsumerShippingAddresses", "<consId>9001</consId>"),
                 ("GetPhotographerAlbumsTarifs", "<photographeId>1042</photographeId>"),
                 ("GetCouverturesParListe", "<listeCouverturesId>%s%s</listeCouverturesId>"
                  "<chargementImages>true</chargementImages>" % (arr % 1, arr % 2)),
                 ("GetCouleurMatieresParListe", "<listeCouleurMatieresId>%s%s"
                  "</listeCouleurMatieresId><chargementImages>false</chargementImages>"
                  % (arr % 1, arr % 2)),
                 ("GetFondsAlbumParFamille", "<familleFondId>1</familleFondId><largeur>200</largeur>"
                  "<hauteur>200</hauteur><chargementImage>true</chargementImage>"),
                 ("GetQDRModelesPage", "<largeur>297</largeur><hauteur>210</hauteur>"),
                 ("GetQDRtemplatesTervaloFrames", "<themeId>7</themeId><tplWidth>102</tplWidth>"
                  "<tplHeight>152</tplHeight>"),
                 ("GetVignette", "<vignetteId>3011</vignetteId>"),
                 ("GetLangDico", "<appId>4</appId><isoCode>fr</isoCode>"
                  '<timestamp xmlns:i="%s" i:nil="true"/>' % schema.NS_XSI)]
        for op, params in calls:
            with self.subTest(op):
                result = self.result(op, params)
                self.assertIsNotNone(result)
                value = soap.parse_value(result, schema.OPERATIONS[op][1], op, True)
                self.assertTrue(value, op)
        frames = self.result("GetQDRtemplatesTervaloFrames", "<themeId>7</themeId>"
                             "<tplWidth>102</tplWidth><tplHeight>152</tplHeight>")
        self.assertEqual([f.text.split("|")[0] for f in frames], ["301", "302"])
        albums = self.result("GetConsumerAlbums", "<consommateurId>9001</consommateurId>")
        self.assertEqual(albums.find("a:AlbumPhotographe/a:TypesDeTarif/a:Tarif.TypeTarif", NS).text,
                         "EurosMagasin")

    def test_order_is_kept_with_its_lines_and_without_the_password(self):
        order = ('<order><a:CmdMainId xmlns:a="{d}">0</a:CmdMainId><a:ConsommateurId xmlns:a="{d}">'
                 '9001</a:ConsommateurId><a:Reference xmlns:a="{d}">Test order</a:Reference>'
                 '<a:Type xmlns:a="{d}">Tirages</a:Type></order>').format(d=schema.NS_DATA)
        lines = ('<lignes><a:LigneDeCommande xmlns:a="{d}"><a:CoefficientPrix>1.5</a:CoefficientPrix>'
                 '<a:NomFichier>img 1.jpg</a:NomFichier><a:Quantite>2</a:Quantite>'
                 '<a:TailleImage>1234567890123</a:TailleImage><a:TirageId>101</a:TirageId>'
                 '</a:LigneDeCommande></lignes>').format(d=schema.NS_DATA)
        answer = self.result("PasserCommande", order + lines)
        order_id = int(answer.find("a:Id", NS).text)
        self.assertEqual(answer.find("a:Numero", NS).text, "DEMO-%d" % order_id)
        folder = os.path.join(self.shop.data, "orders", "DEMO-%d" % order_id)
        with open(os.path.join(folder, "order.json")) as handle:
            stored = json.load(handle)
        self.assertEqual(stored["lignes"][0]["TailleImage"], 1234567890123)
        with open(os.path.join(folder, "request.xml"), "rb") as handle:
            self.assertNotIn(CUSTOMER_PASSWORD.encode(), handle.read())
        valid = self.result("ValidateMainOrder", "<id>%d</id>" % order_id)
        self.assertEqual(valid.text, "true")
        history = self.result("GetConsumerLastOrders", "<consId>9001</consId><nbCmds>1</nbCmds>")
        self.assertEqual(history.find("a:HistoConsoCommande/a:Id", NS).text, str(order_id))

    def test_record_members_must_be_in_order(self):
        order = ('<order><a:Reference xmlns:a="{d}">x</a:Reference><a:ConsommateurId xmlns:a="{d}">'
                 '9001</a:ConsommateurId></order><lignes/>').format(d=schema.NS_DATA)
        self.assertIn("out of order", self.fault_text("PasserCommande", order))
        typed = ('<order><a:Type_ xmlns:a="{d}">Tirages</a:Type_></order><lignes/>').format(
            d=schema.NS_DATA)
        self.assertIn("no member Type_", self.fault_text("PasserCommande", typed))

    # ---- faults and log ----

    def test_injected_faults(self):
        params = "<photographeId>1042</photographeId>"
        cases = [({"kind": "soap-fault", "message": "boom"}, 500, b"boom"),
                 ({"kind": "status", "status": 204}, 204, b""),
                 ({"kind": "empty"}, 200, b""),
                 ({"kind": "content-type"}, 200, b"<html>"),
                 ({"kind": "malformed"}, 200, b"<Broken"),
                 ({"kind": "nil"}, 200, b'<GetChannelsResult xmlns:i="%s" i:nil="true"/>'
                  % schema.NS_XSI.encode()),
                 ({"kind": "absent"}, 200, b"<GetChannelsResponse xmlns=\"%s\"></GetChannelsResponse>"
                  % schema.NS_CONTRACT.encode())]
        for rule, status, start in cases:
            with self.subTest(rule["kind"]):
                self.shop.control("fault", dict(rule, op="GetChannels"))
                got_status, body = self.call("GetChannels", params)
                self.assertEqual(got_status, status)
                self.assertIn(start, body) if start else self.assertEqual(body, b"")
                self.assertEqual(self.call("GetChannels", params)[0], 200)  # used up

    def test_slow_answer_arrives_in_pieces_and_closed_connection_gives_nothing(self):
        self.shop.control("fault", {"op": "GetChannels", "kind": "slow", "delay": 0.6})
        started = time.time()
        status, body = self.call("GetChannels", "<photographeId>1042</photographeId>")
        self.assertEqual(status, 200)
        self.assertGreaterEqual(time.time() - started, 0.5)
        self.assertIn(b"Channel", body)
        self.shop.control("fault", {"op": "*", "kind": "close"})
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
            self.call("GetChannels", "<photographeId>1042</photographeId>")

    def test_call_log_names_operations_and_never_the_password(self):
        self.shop.control("log/clear")
        self.result("GetPhotographerLogo", "<photId>1042</photId><md5>DELETED</md5>")
        calls = self.shop.control("log")["calls"]
        self.assertEqual(calls[-1]["op"], "GetPhotographerLogo")
        self.assertEqual(calls[-1]["params"]["md5"], "DELETED")
        self.assertNotIn(CUSTOMER_PASSWORD, json.dumps(calls))

    # ---- file transfer ----

    def transfer(self, method, file, action, body=None, content_type=None, login=True, query=None):
        q = query or "file=%s&action=%s" % (quote(file, safe=""), action)
        if login and query is None:
            q += "&logincred=" + hashlib.md5(("demo-transfer-pass" + "mvbtk\u00e8"
                                              + "lumiere-upload").encode()).hexdigest()
        headers = {"Content-Type": content_type} if content_type else {}
        return self.shop.request(method, "/FileTransfer.aspx?" + q, body, headers)

    def multipart(self, name, content, filename=None):
        disposition = 'form-data; name="%s"' % name + (
            '; filename="%s"' % filename if filename else "")
        body = (b"--XyZ\r\nContent-Disposition: " + disposition.encode() + b"\r\n\r\n"
                + content + b"\r\n--XyZ--\r\n")
        return body, "multipart/form-data; boundary=XyZ"

    def test_transfer_folder_and_file_operations(self):
        self.assertEqual(self.transfer("GET", "test", "LIST")[2], b"0\n")
        self.assertEqual(self.transfer("GET", "Orders/2024", "LIST")[2], b"-1\n")
        self.assertEqual(self.transfer("GET", "Orders/2024", "MKDIR")[0], 200)
        body, ctype = self.multipart("uploadedfile", b"\x00JPEG bytes\r\n", "img 1.jpg")
        self.assertEqual(self.transfer("POST", "Orders/2024/img 1.jpg", "PUT", body, ctype)[0], 200)
        self.assertEqual(self.transfer("GET", "Orders/2024/img 1.jpg", "SIZE")[2], b"13")
        self.assertEqual(self.transfer("GET", "Orders/2024/img 1.jpg", "GET")[2],
                         b"\x00JPEG bytes\r\n")
        self.assertEqual(self.transfer("GET", "Orders/2024", "LIST")[2], b"1\nimg 1.jpg\n")
        body, ctype = self.multipart("RenameTo", b"2024-sent")
        self.assertEqual(self.transfer("POST", "Orders/2024", "RENAME", body, ctype)[0], 200)
        self.assertEqual(self.transfer("GET", "Orders/2024-sent/img 1.jpg", "SIZE")[2], b"13")
        self.assertEqual(self.transfer("GET", "Orders/none.jpg", "SIZE")[2], b"-1")
        self.assertEqual(self.transfer("GET", "Orders/none.jpg", "GET")[0], 404)

    def test_transfer_refuses_bad_names_and_bad_login(self):
        for name in ("../escape.txt", "/etc/passwd", "a/../../b", "a\\b", "a//b"):
            with self.subTest(name):
                self.assertEqual(self.transfer("GET", name, "SIZE")[0], 400)
        body, ctype = self.multipart("RenameTo", b"../out")
        self.assertEqual(self.transfer("POST", "test", "RENAME", body, ctype)[0], 400)
        self.assertEqual(self.transfer("GET", "test", "LIST", login=False)[0], 403)
        self.assertEqual(self.transfer("GET", "", "", query="file=test&action=LIST&logincred=00")[0],
                         403)
        self.assertEqual(self.transfer("GET", "", "", query="action=LIST&file=test")[0], 400)

    def test_transfer_faults_by_action(self):
        self.shop.control("fault", {"path": "/FileTransfer.aspx", "action": "LIST",
                                    "kind": "body", "body": "2\nonly-one\n"})
        self.assertEqual(self.transfer("GET", "test", "LIST")[2], b"2\nonly-one\n")
        self.shop.control("fault", {"path": "/FileTransfer.aspx", "kind": "status", "status": 500,
                                    "times": 2})
        self.assertEqual([self.transfer("GET", "test", "LIST")[0] for _ in range(3)], [500, 500, 200])

    def test_transfer_upload_cut_half_way_stores_nothing(self):
        self.shop.control("fault", {"path": "/FileTransfer.aspx", "action": "PUT", "kind": "cut",
                                    "bytes": 100})
        body, ctype = self.multipart("uploadedfile", b"x" * 200000, "cut.jpg")
        with self.assertRaises((http.client.HTTPException, ConnectionError)):
            self.transfer("POST", "cut.jpg", "PUT", body, ctype)
        self.assertEqual(self.transfer("GET", "cut.jpg", "SIZE")[2], b"-1")
        self.assertEqual(self.shop.control("log")["calls"][-2]["injected"], "cut")
        self.assertEqual(self.transfer("POST", "cut.jpg", "PUT", body, ctype)[0], 200)
        self.assertEqual(self.transfer("GET", "cut.jpg", "SIZE")[2], b"200000")


class DemoShopHttpsTest(unittest.TestCase):
    def test_https_with_the_test_ca_and_refused_without_it(self):
        shop = ShopProcess(https=True)
        try:
            conn = shop.connection(trust=True)
            conn.request("GET", "/_control/info")
            info = json.loads(conn.getresponse().read())
            self.assertTrue(info["https"])
            self.assertTrue(info["baseUrl"].startswith("https://127.0.0.1:"))
            conn.close()
            untrusted = shop.connection(trust=False)
            with self.assertRaises(ssl.SSLCertVerificationError):
                untrusted.request("GET", "/_control/info")
            untrusted.close()
        finally:
            shop.stop()

    def test_social_network_over_https_beside_the_plain_shop(self):
        shop = ShopProcess(social_https=True)
        try:
            context = ssl.create_default_context(cafile=shop.social_ca)
            social = http.client.HTTPSConnection("127.0.0.1", shop.social_port, timeout=30,
                                                 context=context)
            redirect = "http://127.0.0.1:%d/facebook.aspx" % shop.port
            query = ("client_id=demo-app-1042&redirect_uri=%s&state=%s&scope=user_photos"
                     "&response_type=code&display=popup" % (quote(redirect, safe=""), "ab" * 16))
            social.request("GET", "/dialog/oauth/?" + query)
            page = social.getresponse()
            self.assertEqual(page.status, 200)
            self.assertIn(b"fbLogin", page.read())
            # One shop behind both: a code made on the plain side is exchanged
            # over https, and the albums' next pages stay on https.
            code = shop.control("social/code", {"redirect_uri": redirect})["code"]
            social.request("GET", "/graph/v2.7/oauth/access_token?client_id=demo-app-1042"
                           "&client_secret=demo-app-secret-7731&code=%s&redirect_uri=%s"
                           % (code, quote(redirect, safe="")))
            token = json.loads(social.getresponse().read())["access_token"]
            social.request("GET", "/graph/v2.7/me/albums?access_token=" + token)
            albums = json.loads(social.getresponse().read())
            self.assertTrue(albums["paging"]["next"].startswith(
                "https://127.0.0.1:%d/graph/v2.7/" % shop.social_port))
            social.close()
            untrusted = http.client.HTTPSConnection("127.0.0.1", shop.social_port, timeout=30,
                                                    context=ssl.create_default_context())
            with self.assertRaises(ssl.SSLCertVerificationError):
                untrusted.request("GET", "/graph/v2.7/me")
            untrusted.close()
        finally:
            shop.stop()


def minimal_params(op):
    """Parameters of a plausible call of op, written by hand per type."""
    values = {"int": "1042", "string": "DELETED", "bool": "true",
              "datetime": "2024-01-01T00:00:00"}
    parts = []
    for name, type_code in schema.OPERATIONS[op][0]:
        if type_code in values:
            value = values[type_code]
            if name in ("consommateurId", "consId"):
                value = "9001"
            parts.append("<%s>%s</%s>" % (name, value, name))
        elif type_code.startswith("enum:"):
            parts.append("<%s>%s</%s>" % (name, schema.ENUMS[type_code[5:]][1][1], name))
        elif type_code == "arr:int":
            parts.append('<%s><b:int xmlns:b="%s">1</b:int></%s>' % (name, schema.NS_ARRAYS, name))
        elif type_code == "arr:string":
            parts.append('<%s><b:string xmlns:b="%s">star.png</b:string></%s>'
                         % (name, schema.NS_ARRAYS, name))
        else:
            parts.append('<%s xmlns:i="%s" i:nil="true"/>' % (name, schema.NS_XSI))
    return "".join(parts)


if __name__ == "__main__":
    unittest.main()
