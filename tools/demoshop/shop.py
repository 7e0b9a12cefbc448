"""The fixture shop and the service operations over it.

The catalogue is read from fixture/*.json; what customers change (accounts,
addresses, orders) is kept in the data folder: state.json and one folder per
order under orders/. Each operation receives the checked parameters and the
requester's identity and answers a value for soap.response, or raises
soap.SoapError, which becomes a fault."""

import copy
import datetime
import hashlib
import json
import os
import re
import secrets
import threading

import schema
from pictures import PictureStore
from soap import SoapError

FIXTURE_FILES = ("shop", "prints", "templates", "books", "pictures", "languages", "accounts")

# Operations that any requester may call: the language popup runs before
# the customer has an account.
# The customer record by login is asked with the customer's own login and
# password: it answers no record when they do not match, so that a wrong
# password reads as an unknown login, not as a service that is down.
PUBLIC_OPERATIONS = {"GetLangChoices", "GetLangDico", "GetQDRconsumerByLogin"}
# Operations of the shop-code check and the account creation: the
# application's enrolment login or a customer may call them.
ENROLMENT_OPERATIONS = {"IsCodeAssistantCDValid", "GetPhotographerByCodeAssistantCD",
                        "AddConsumerByCodeAssistantCD", "ExistLogin", "AddAddress"}
# Separators a customer may type inside a shop code ("DM-1042", "dm 1042").
RE_CODE_SEPARATORS = re.compile(r"[-\s:.]")


def _shop_code_key(code):
    return RE_CODE_SEPARATORS.sub("", code or "").upper()

RE_MD5 = re.compile(r"^[0-9a-f]{32}$")
RE_VERSION = re.compile(r"^d.{1,17}osx$", re.DOTALL)


def _hash_password(password, salt=None):
    salt = salt or secrets.token_hex(8)
    digest = hashlib.sha256((salt + ":" + password).encode("utf-8")).hexdigest()
    return salt + "$" + digest


def _password_matches(stored, password):
    salt = stored.split("$", 1)[0]
    return secrets.compare_digest(_hash_password(password, salt), stored)


def _write_json_atomic(path, value):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as handle:
        json.dump(value, handle, indent=1, ensure_ascii=False)
    os.replace(tmp, path)


class Requester:
    """Who calls: the login, and the customer account when the login is one."""

    def __init__(self, login, account, enrolment):
        self.login = login
        self.account = account
        self.enrolment = enrolment


class Shop:
    def __init__(self, fixture_dir, data_dir, secrets_config, base_url, https, scale=1):
        self._lock = threading.RLock()
        self.fixture = {}
        for name in FIXTURE_FILES:
            with open(os.path.join(fixture_dir, name + ".json"), encoding="utf-8") as handle:
                self.fixture[name] = json.load(handle)
        self.data_dir = data_dir
        self.orders_dir = os.path.join(data_dir, "orders")
        os.makedirs(self.orders_dir, exist_ok=True)
        self.secrets = secrets_config
        self.base_url = base_url
        self.https = https
        self.pictures = PictureStore(self.fixture["pictures"]["pictures"])
        self.vignettes = {int(k): v for k, v in self.fixture["pictures"]["vignettes"].items()}
        self.year = datetime.date.today().year
        self.state_path = os.path.join(data_dir, "state.json")
        self.state = self._load_state()
        if scale > 1:
            self._scale(scale)

    # ---- state ----

    def _load_state(self):
        if os.path.exists(self.state_path):
            with open(self.state_path, encoding="utf-8") as handle:
                return json.load(handle)
        accounts = self.fixture["accounts"]
        consumers = {}
        for entry in accounts["consumers"]:
            record = dict(entry["record"])
            consumers[record["Login"].lower()] = {
                "password": _hash_password(entry["password"]),
                "record": record,
                "shippingAddresses": list(entry["shippingAddresses"]),
                "history": list(entry["history"]),
            }
        addresses = {str(a["Id"]): a for a in accounts["addresses"]}
        for address in self.fixture["shop"]["addresses"]:
            addresses[str(address["Id"])] = address
        return {"consumers": consumers, "addresses": addresses,
                "nextConsumerId": 9100, "nextAddressId": 700, "nextOrderId": 70001}

    def _save_state(self):
        _write_json_atomic(self.state_path, self.state)

    def _scale(self, scale):
        """A large shop for benchmarks: scale copies of every print format
        (with its tiers) and of every design template, under new ids."""
        prints = self.fixture["prints"]
        templates = self.fixture["templates"]
        base_prints, base_tarifs = list(prints["prints"]), list(prints["tarifs"])
        base_templates = list(templates["templates"])
        for copy in range(1, scale):
            shift = copy * 100000
            for record in base_prints:
                clone = dict(record, Id=record["Id"] + shift)
                clone["NomSimple"] = "%s #%d" % (record.get("NomSimple", ""), copy)
                prints["prints"].append(clone)
            for tarif in base_tarifs:
                prints["tarifs"].append(dict(tarif, Id=tarif["Id"] + shift, TirageId=tarif["TirageId"] + shift))
            for template in base_templates:
                clone = dict(template, Id=template["Id"] + shift)
                templates["templates"].append(clone)
                frames = templates["frames"].get(str(template["Id"]))
                if frames:
                    head, sep, rest = frames.partition("|")
                    templates["frames"][str(clone["Id"])] = (str(clone["Id"]) + sep + rest) if sep else frames

    def transfer_accounts(self):
        """(login, password) pairs accepted by the file-transfer endpoint."""
        transfer = self.fixture["shop"]["transfer"]
        return [(transfer["login"], transfer["password"])]

    def shop_id(self):
        return self.fixture["shop"]["photographer"]["Id"]

    # ---- fixture values ----

    def resolve(self, value):
        """Fixture value with its run-time placeholders filled in."""
        if isinstance(value, dict):
            return {k: self.resolve(v) for k, v in value.items()}
        if isinstance(value, list):
            return [self.resolve(v) for v in value]
        if not isinstance(value, str) or not value.startswith("@"):
            return value
        kind, _, arg = value[1:].partition(":")
        if kind == "md5":
            return self.pictures.md5(arg)
        if kind == "md5v":
            return self.pictures.md5(self.vignettes[int(arg)])
        if kind == "picture":
            return self.pictures.data(arg)
        if kind == "base":
            return self.base_url + arg
        if kind == "transfer":
            transfer = self.fixture["shop"]["transfer"]
            if arg == "proto":
                return "HTTPS" if self.https else "HTTP"
            if arg == "server":
                return self.base_url.split("://", 1)[1].rstrip("/")
            return transfer[arg]
        if kind == "year":
            return self.year
        if kind.startswith("year+"):
            return self.year + int(kind[5:])
        return value

    def _vignette_record(self, name, vignette_id=0, with_image=True):
        record = {"MD5": self.pictures.md5(name), "Nom": name + self.pictures.extension(name),
                  "VignetteId": vignette_id}
        if with_image:
            record["Image"] = self.pictures.data(name)
        return record

    # ---- requester ----

    def check_requester(self, operation, demandeur):
        if demandeur is None:
            raise SoapError("The requester record is missing")
        if "CodeLangue" in demandeur:
            raise SoapError("The requester record must not carry CodeLangue")
        for member in ("Login", "Password", "TypeDemandeur", "Version"):
            if member not in demandeur or demandeur[member] is None:
                raise SoapError("The requester record lacks %s" % member)
        if demandeur["TypeDemandeur"] != "Consommateur":
            raise SoapError("Requester profile %s is not served" % demandeur["TypeDemandeur"])
        if not RE_VERSION.match(demandeur["Version"]):
            raise SoapError("Invalid application version text")
        clear = self._unwrap_password(demandeur["Password"])
        login = demandeur["Login"]
        with self._lock:
            account = self.state["consumers"].get(login.lower()) if login else None
        if account is not None and clear is not None and _password_matches(account["password"], clear):
            return Requester(login, account, False)
        enrolment = bool(login) and login == self.secrets["enrolLogin"]
        if operation in PUBLIC_OPERATIONS:
            return Requester(login, None, enrolment)
        if enrolment and operation in ENROLMENT_OPERATIONS:
            return Requester(login, None, True)
        raise SoapError("Access denied: invalid login or password")

    def _unwrap_password(self, wrapped):
        """The clear password, "" for an empty one; SoapError when the
        wrapping is wrong."""
        if wrapped == "":
            return ""
        prefix, suffix = self.secrets["passwordPrefix"], self.secrets["passwordSuffix"]
        if (len(wrapped) <= len(prefix) + len(suffix) or not wrapped.startswith(prefix)
                or not wrapped.endswith(suffix)):
            raise SoapError("Access denied: the service password is not wrapped as expected")
        return wrapped[len(prefix):len(wrapped) - len(suffix)]

    @staticmethod
    def _own(requester, consumer_id):
        if requester.account is None or requester.account["record"]["Id"] != consumer_id:
            raise SoapError("Access denied: consumer %d is not the requester" % consumer_id)

    # ---- dispatch ----

    def call(self, operation, params, requester, raw_request=b""):
        handler = getattr(self, "op_" + operation)
        if operation in ORDER_OPERATIONS:
            return handler(requester, params, raw_request)
        return handler(requester, params)

    # ---- shop and customer ----

    def _photographer(self):
        record = dict(self.fixture["shop"]["photographer"])
        with self._lock:
            record.update(self.state.get("photographer", {}))
        return self.resolve(record)

    def op_GetPhotographerById(self, req, p):
        return self._photographer() if p["id"] == self.shop_id() else None

    def op_IsCodeAssistantCDValid(self, req, p):
        # The code is compared without separators or case; a code the shop
        # had before still names it.
        shop = self.fixture["shop"]
        known = [shop["shopCode"]] + list(shop.get("formerShopCodes", []))
        given = _shop_code_key(p["clefActivation"])
        return bool(given) and given in {_shop_code_key(code) for code in known}

    def op_GetPhotographerByCodeAssistantCD(self, req, p):
        return self._photographer() if self.op_IsCodeAssistantCDValid(req, p) else None

    def op_AddConsumerByCodeAssistantCD(self, req, p):
        # A refusal answers -1, which callers read both as "0 or less" and as -1.
        consumer = p["consommateur"]
        if not self.op_IsCodeAssistantCDValid(req, {"clefActivation": p["key"]}) or consumer is None:
            return -1
        login = (consumer.get("Login") or "").strip()
        password = consumer.get("Password") or ""
        if not login or not password:
            return -1
        with self._lock:
            if login.lower() in self.state["consumers"]:
                return -1
            consumer_id = self.state["nextConsumerId"]
            self.state["nextConsumerId"] += 1
            record = {k: v for k, v in consumer.items() if k != "Password"}
            now = datetime.datetime.now().replace(microsecond=0).isoformat()
            record.update({"Id": consumer_id, "Login": login, "PhotographeId": self.shop_id(),
                           "CompteActif": True, "LastUpdateConsumer": now, "LastUpdateBook": now,
                           "LastUpdateCalendar": now, "LastUpdateTemplate": now,
                           "TypeTarif": record.get("TypeTarif", "EurosMagasin"),
                           "SoldePacks": 0})
            shipping = []
            for key, member in (("adresseCourante", "AdresseCouranteId"),
                                ("adresseFacturation", "AdresseFacturationId")):
                address = p[key]
                if address:
                    address_id = self._add_address_locked(address)
                    record[member] = address_id
                    if address_id not in shipping:
                        shipping.append(address_id)
            self.state["consumers"][login.lower()] = {
                "password": _hash_password(password), "record": record,
                "shippingAddresses": shipping, "history": []}
            self._save_state()
        return consumer_id

    def op_ExistLogin(self, req, p):
        with self._lock:
            return (p["login"] or "").lower() in self.state["consumers"]

    def op_ModifyConsumer(self, req, p):
        consumer = p["consommateur"]
        if consumer is None or "Id" not in consumer:
            return False
        self._own(req, consumer["Id"])
        with self._lock:
            record = req.account["record"]
            for key, value in consumer.items():
                if key in ("Id", "Login", "PhotographeId"):
                    continue
                if key == "Password":
                    if value:
                        req.account["password"] = _hash_password(value)
                    continue
                record[key] = value
            record["LastUpdateConsumer"] = datetime.datetime.now().replace(microsecond=0).isoformat()
            self._save_state()
        return True

    def _consumer_view(self, account):
        return {k: v for k, v in account["record"].items() if k != "Password"}

    def op_GetConsumerByLogin(self, req, p):
        if req.account is None or (p["login"] or "").lower() != req.login.lower():
            return None
        return self._consumer_view(req.account)

    def op_GetQDRconsumerByLogin(self, req, p):
        if req.account is None or (p["login"] or "").lower() != req.login.lower():
            return None
        record = req.account["record"]
        boot = dict(self.fixture["accounts"]["boot"])
        boot.update(req.account.get("boot", {}))
        result = {
            "BorneIP": record.get("BorneIP", ""),
            "BorneModeCommunication": record.get("BorneModeCommunication", 78),
            "HasBook": boot["HasBook"], "HasCalendar": boot["HasCalendar"], "HasCard": boot["HasCard"],
            "HasPhotoProduct": boot["HasPhotoProduct"], "HasPrint": boot["HasPrint"],
            "Id": record["Id"], "Keyboard": record.get("Keyboard", boot["Keyboard"]),
            "LastUpdateBook": record.get("LastUpdateBook"),
            "LastUpdateCalendar": record.get("LastUpdateCalendar"),
            "LastUpdateConsumer": record.get("LastUpdateConsumer"),
            "LastUpdateTemplate": record.get("LastUpdateTemplate"),
            "Message": boot["Message"], "PhotographeId": record["PhotographeId"],
            "PrivacyPolicyConsumerDate": record.get("PrivacyPolicyAcceptDate"),
            "PrivacyPolicyModifDate": boot["PrivacyPolicyModifDate"],
            "PrivacyPolicyUrl": self.base_url + "privacy.html",
            "ShopName": self.fixture["shop"]["photographer"]["RaisonSociale"],
        }
        return {k: v for k, v in result.items() if v is not None}

    def op_ModifyConsumerPrivacyPolicyDate(self, req, p):
        self._own(req, p["consommateurId"])
        if p["dateAccept"] is None:
            return False
        with self._lock:
            req.account["record"]["PrivacyPolicyAcceptDate"] = p["dateAccept"]
            self._save_state()
        return True

    def op_GetConsumerLastOrders(self, req, p):
        self._own(req, p["consId"])
        history = sorted(req.account["history"], key=lambda h: h["DateCommande"], reverse=True)
        return history[:max(0, p["nbCmds"])]

    # ---- addresses ----

    def _add_address_locked(self, address):
        address_id = self.state["nextAddressId"]
        self.state["nextAddressId"] += 1
        stored = dict(address)
        stored["Id"] = address_id
        self.state["addresses"][str(address_id)] = stored
        return address_id

    def _owned_address_ids(self, req):
        if req.account is None:
            return set()
        record = req.account["record"]
        return set(req.account["shippingAddresses"]) | {
            record.get("AdresseCouranteId"), record.get("AdresseFacturationId")} | set(
            req.account.setdefault("ownAddresses", []))

    def op_AddAddress(self, req, p):
        if p["adresse"] is None:
            return 0
        with self._lock:
            address_id = self._add_address_locked(p["adresse"])
            # An address sent while an account is being made belongs to no
            # customer yet (the account brings its own copies).
            if req.account is not None:
                req.account.setdefault("ownAddresses", []).append(address_id)
            self._save_state()
        return address_id

    def op_AddConsumerAddress(self, req, p):
        self._own(req, p["consId"])
        if p["adresse"] is None:
            return 0
        with self._lock:
            address_id = self._add_address_locked(p["adresse"])
            req.account["shippingAddresses"].append(address_id)
            self._save_state()
        return address_id

    def op_DeleteConsumerAddressLink(self, req, p):
        self._own(req, p["consId"])
        with self._lock:
            if p["addrid"] not in req.account["shippingAddresses"]:
                return False
            req.account["shippingAddresses"].remove(p["addrid"])
            self._save_state()
        return True

    def op_ModifyAddress(self, req, p):
        address = p["adresse"]
        if address is None or address.get("Id") not in self._owned_address_ids(req):
            return False
        with self._lock:
            stored = self.state["addresses"].get(str(address["Id"]))
            if stored is None:
                return False
            stored.update(address)
            self._save_state()
        return True

    def op_DeleteAddress(self, req, p):
        address_id = p["adresseId"]
        if address_id not in self._owned_address_ids(req):
            return False
        with self._lock:
            if self.state["addresses"].pop(str(address_id), None) is None:
                return False
            if address_id in req.account["shippingAddresses"]:
                req.account["shippingAddresses"].remove(address_id)
            self._save_state()
        return True

    def op_GetAddress(self, req, p):
        address_id = p["id"]
        shop_addresses = {a["Id"] for a in self.fixture["shop"]["addresses"]}
        if address_id not in shop_addresses and address_id not in self._owned_address_ids(req):
            return None
        with self._lock:
            return copy.deepcopy(self.state["addresses"].get(str(address_id)))

    def op_GetConsumerShippingAddresses(self, req, p):
        self._own(req, p["consId"])
        with self._lock:
            return [copy.deepcopy(self.state["addresses"][str(i)])
                    for i in req.account["shippingAddresses"] if str(i) in self.state["addresses"]]

    # ---- shop information ----

    def op_GetChannels(self, req, p):
        return self.fixture["shop"]["channels"] if p["photographeId"] == self.shop_id() else []

    def op_GetConditionsGeneralesById(self, req, p):
        return self.fixture["shop"]["conditionsGenerales"] if p["photId"] == self.shop_id() else None

    def op_GetConditionsVenteById(self, req, p):
        return self.fixture["shop"]["conditionsVente"] if p["photId"] == self.shop_id() else None

    def op_GetConditionsKioskUse(self, req, p):
        return self.fixture["shop"]["conditionsKiosk"] if p["photId"] == self.shop_id() else None

    def _shop_picture(self, key, p):
        md5 = p["md5"]
        if md5 is None or (md5 != "DELETED" and not RE_MD5.match(md5)):
            raise SoapError("md5 must be the stored checksum or DELETED, got %r" % md5)
        if p["photId"] != self.shop_id():
            return None
        name = self.state.get("files", {}).get(key)
        if name is None:
            name = self.fixture["shop"].get(key)
        if not name:
            return {"Nom": "", "VignetteId": 0}
        if md5 == self.pictures.md5(name):
            return None
        record = self._vignette_record(name)
        stored_name = self.state.get("fileNames", {}).get(key)
        if stored_name is not None:
            record["Nom"] = stored_name
        return record

    def op_GetPhotographerLogo(self, req, p):
        return self._shop_picture("logo", p)

    def op_GetPhotographerCalibration(self, req, p):
        return self._shop_picture("calibration", p)

    def op_GetPhotographerPriceList(self, req, p):
        return self._shop_picture("priceList", p)

    def op_GetPhotographerFrontPrint(self, req, p):
        if p["PhotId"] != self.shop_id():
            return None
        front = self.fixture["shop"]["frontPrint"]
        return {"DateOrderFormat": front["DateOrderFormat"], "FrontPrint": front["FrontPrint"],
                "ImgWithDate": self._vignette_record(front["ImgWithDate"]),
                "ImgWithDateTime": self._vignette_record(front["ImgWithDateTime"]),
                "ImgWithoutDate": self._vignette_record(front["ImgWithoutDate"])}

    # ---- prints and templates ----

    def op_GetConsumerPrints(self, req, p):
        self._own(req, p["consommateurId"])
        return self.fixture["prints"]["prints"]

    def op_GetConsumerTemplates(self, req, p):
        self._own(req, p["consommateurId"])
        return self.fixture["templates"]["products"]

    def op_GetPrintsTarifs(self, req, p):
        wanted = set(p["tirageIds"] or [])
        every = self.fixture["prints"]["tarifs"] + self.fixture["templates"]["tarifs"]
        return [t for t in every if t["TirageId"] in wanted]

    def op_GetPhotographerProductGroups(self, req, p):
        if p["photId"] != self.shop_id():
            return []
        return self.fixture["prints"]["groups"].get(p["typeGrp"], [])

    def op_GetQDRtemplatesTervaloBase(self, req, p):
        return self.resolve(self.fixture["templates"]["templates"])

    def op_GetTemplatesCalendrier(self, req, p):
        return self.resolve(self.fixture["templates"]["calendars"])

    def op_GetQDRtemplatesTervaloFrames(self, req, p):
        theme, width, height = p["themeId"], p["tplWidth"], p["tplHeight"]
        texts = []
        for template in self.fixture["templates"]["templates"]:
            if theme == -2:
                if template["Type"] != 1 or not template["CalendrierMois"]:
                    continue
            elif theme == -3:
                if template["Type"] != 1 or template["CalendrierMois"]:
                    continue
            elif theme != -1 and template["Type"] != theme:
                continue
            sides = sorted((template["LargeurPapier"], template["HauteurPapier"]))
            if width > 0 and height > 0 and sides != sorted((width, height)):
                continue
            text = self.fixture["templates"]["frames"].get(str(template["Id"]))
            if text:
                texts.append(text)
        return texts

    # ---- photo books ----

    def op_GetConsumerAlbums(self, req, p):
        self._own(req, p["consommateurId"])
        return self.fixture["books"]["albums"]

    def op_GetPhotographerAlbumsTarifs(self, req, p):
        return self.fixture["books"]["prices"] if p["photographeId"] == self.shop_id() else []

    @staticmethod
    def _without_images(records, keys):
        return [{k: ({m: v for m, v in value.items() if m != "Image"} if k in keys else value)
                 for k, value in record.items()} for record in records]

    def op_GetCouverturesParListe(self, req, p):
        wanted = set(p["listeCouverturesId"] or [])
        covers = [c for c in self.resolve(self.fixture["books"]["covers"]) if c["Id"] in wanted]
        return covers if p["chargementImages"] else self._without_images(covers, ("Image", "ImageHD"))

    def op_GetCouleurMatieresParListe(self, req, p):
        wanted = set(p["listeCouleurMatieresId"] or [])
        colors = [c for c in self.resolve(self.fixture["books"]["materials"]) if c["Id"] in wanted]
        return colors if p["chargementImages"] else self._without_images(
            colors, ("Image", "ImageCouvHD"))

    def op_GetFondsAlbumParFamille(self, req, p):
        for entry in self.fixture["books"]["backgrounds"]:
            if (entry["family"] == p["familleFondId"] and entry["largeur"] == p["largeur"]
                    and entry["hauteur"] == p["hauteur"]):
                items = self.resolve(entry["items"])
                return items if p["chargementImage"] else self._without_images(
                    items, ("Image", "ImageHD"))
        return []

    def op_GetQDRGammeFonds(self, req, p):
        return self.resolve(self.fixture["books"]["ranges"])

    def op_GetQDRModelesPage(self, req, p):
        for entry in self.fixture["books"]["pageModels"]:
            if entry["largeur"] == p["largeur"] and entry["hauteur"] == p["hauteur"]:
                return entry["models"]
        return []

    # ---- pictures ----

    def op_GetVignette(self, req, p):
        name = self.vignettes.get(p["vignetteId"])
        return self._vignette_record(name, p["vignetteId"]) if name else None

    def _decoration(self, name):
        extra = self.state.get("decorations", {})
        if name in extra:
            name = extra[name]
        if not name or name not in self.fixture["pictures"]["decorations"]:
            return None
        return "scrap-" + name

    def op_GetVignetteDeco(self, req, p):
        picture = self._decoration(p["imagetteNom"])
        if picture is None:
            return None
        return {"Image": self.pictures.data(picture), "MD5": self.pictures.md5(picture),
                "Nom": p["imagetteNom"]}

    def op_GetVignettesDecoMD5(self, req, p):
        names = p["listeImagetteNoms"]
        if not names:
            names = list(self.fixture["pictures"]["decorations"]) + list(self.state.get("decorations", {}))
        pairs = []
        for name in names:
            picture = self._decoration(name)
            if picture is not None:
                pairs.append({"Key": name, "Value": self.pictures.md5(picture)})
        return pairs

    def op_GetScrapFrames(self, req, p):
        return self.fixture["pictures"]["scrapFrames"]

    # ---- languages ----

    def op_GetLangChoices(self, req, p):
        return self.fixture["languages"]["choices"] if p["appId"] == 4 else []

    def op_GetLangDico(self, req, p):
        iso = (p["isoCode"] or "").lower()
        for dico in self.fixture["languages"]["dictionaries"].get(str(p["appId"]), []):
            if dico["IsoCode"] == iso:
                return dico
        return None

    # ---- orders ----

    def _new_order(self, req, kind, order, parts, raw_request):
        if order is None:
            raise SoapError("The order record is missing")
        if order.get("ConsommateurId") not in (None, req.account["record"]["Id"]):
            raise SoapError("Access denied: the order belongs to another consumer")
        with self._lock:
            order_id = self.state["nextOrderId"]
            self.state["nextOrderId"] += 1
            self._save_state()
        number = "DEMO-%d" % order_id
        # One folder per sub-order number: the transfer page puts the
        # pictures and the lab order file of that number beside the record.
        folder = os.path.join(self.orders_dir, number)
        os.makedirs(folder)
        stored = {"kind": kind, "id": order_id, "numero": number, "login": req.login,
                  "status": order.get("Statut", ""), "paymentStatus": "", "validated": False,
                  "received": datetime.datetime.now().isoformat(timespec="seconds"),
                  "order": order}
        stored.update(parts)
        _write_json_atomic(os.path.join(folder, "order.json"), _jsonable(stored))
        with open(os.path.join(folder, "request.xml"), "wb") as handle:
            handle.write(_without_passwords(raw_request))
        answer = dict(order)
        answer.update({"Id": order_id, "Numero": number,
                       "SoldePacks": req.account["record"].get("SoldePacks", 0)})
        with self._lock:
            req.account["history"].append({
                "ConsommateurId": req.account["record"]["Id"], "CoutEnPacks": 0,
                "DateCommande": stored["received"], "FraisDePortEuros": order.get("FraisDePort", 0.0),
                "FraisDePortPack": order.get("FraisDePortPacks", 0),
                "FraisDePriseEnCharge": order.get("FraisDePriseEnCharge", 0.0), "Id": order_id,
                "Montant": 0.0, "Numero": number, "Reference": order.get("Reference", ""),
                "Statut": "Creee", "StatutPaiement": ""})
            self._save_state()
        return answer

    def op_PasserCommande(self, req, p, raw=b""):
        return self._new_order(req, "prints", p["order"], {"lignes": p["lignes"] or []}, raw)

    def op_AddOrderAlbum(self, req, p, raw=b""):
        return self._new_order(req, "album", p["order"],
                               {"lignes": p["lignes"] or [], "pages": p["pages"] or []}, raw)

    def op_AddOrderTemplate(self, req, p, raw=b""):
        return self._new_order(req, "template", p["order"], {"lignes": p["lignes"] or []}, raw)

    def order_folder(self, number):
        """The folder of a registered sub-order number, or None."""
        if not number or number in (".", "..") or "/" in number or "\\" in number:
            return None
        folder = os.path.join(self.orders_dir, number)
        return folder if os.path.isfile(os.path.join(folder, "order.json")) else None

    def _update_order(self, req, order_id, change):
        path = os.path.join(self.orders_dir, "DEMO-%d" % order_id, "order.json")
        with self._lock:
            if order_id <= 0 or not os.path.exists(path):
                return False
            with open(path, encoding="utf-8") as handle:
                stored = json.load(handle)
            if stored["login"].lower() != req.login.lower():
                return False
            change(stored)
            _write_json_atomic(path, stored)
        return True

    def op_ModifyOrderStatus(self, req, p):
        return self._update_order(req, p["id"], lambda o: o.update(status=p["status"] or ""))

    def op_ModifyOrderPaymentStatus(self, req, p):
        return self._update_order(req, p["id"], lambda o: o.update(paymentStatus=p["status"] or ""))

    def op_ValidateMainOrder(self, req, p):
        found = self._update_order(req, p["id"], lambda o: o.update(validated=True))
        for name in os.listdir(self.orders_dir):
            path = os.path.join(self.orders_dir, name, "order.json")
            try:
                with open(path, encoding="utf-8") as handle:
                    stored = json.load(handle)
            except (OSError, ValueError):
                continue
            if stored["order"].get("CmdMainId") == p["id"] and stored["id"] != p["id"]:
                found = self._update_order(req, stored["id"], lambda o: o.update(validated=True)) or found
        return found

    def change_consumer(self, change):
        """Control request: changes a customer's stored record members
        ("record") and what the boot record says of the shop ("boot": HasPrint,
        HasBook, Message...), as the shop's back office would."""
        login = str(change.get("login", "")).lower()
        with self._lock:
            account = self.state["consumers"].get(login)
            if account is None:
                raise ValueError("unknown login %r" % login)
            record_changes = change.get("record", {})
            boot_changes = change.get("boot", {})
            if not isinstance(record_changes, dict) or not isinstance(boot_changes, dict):
                raise ValueError("record and boot must be objects")
            if "Password" in record_changes:
                raise ValueError("passwords are not changed here")
            account["record"].update(record_changes)
            account.setdefault("boot", {}).update(boot_changes)
            self._save_state()
            return dict(account["record"])

    def change_shop(self, change):
        """Control request: the name the shop gives to a downloaded file
        ("fileNames": {"priceList": "..."}), including names a careless
        back office could type, and which picture it holds ("files":
        {"logo": ""} for none; null for the fixture's); new versions of
        pictures ("pictureVersions": {"scrap-star.png": 1}); decorations
        under further names ("decorations": {"../x": "star.png"}, null
        removes one); members of the shop record as its back office would
        set them ("photographer": {"AccountStatus": "locked"})."""
        names = change.get("fileNames", {})
        files = change.get("files", {})
        versions = change.get("pictureVersions", {})
        decorations = change.get("decorations", {})
        photographer = change.get("photographer", {})
        if not all(isinstance(v, dict) for v in (names, files, versions, decorations, photographer)):
            raise ValueError("fileNames, files, pictureVersions, decorations and photographer must be objects")
        if "Id" in photographer:
            raise ValueError("the shop's id is not changed here")
        with self._lock:
            self.state.setdefault("photographer", {}).update(photographer)
            self.state.setdefault("fileNames", {}).update(names)
            self.state.setdefault("files", {}).update(files)
            extra = self.state.setdefault("decorations", {})
            for name, target in decorations.items():
                if target is None:
                    extra.pop(name, None)
                else:
                    extra[name] = target
            for name, version in versions.items():
                self.pictures.set_version(name, version)
            self._save_state()
            return dict(self.state["fileNames"])

    # ---- payments (the payment pages) ----

    def record_payment(self, order_id, provider, verdict, message):
        """Keeps what a payment page decided; an accepted payment also marks
        the order when the shop has it."""
        entry = {"orderId": order_id, "provider": provider, "verdict": verdict,
                 "message": message, "time": datetime.datetime.now().isoformat(timespec="seconds")}
        with self._lock:
            self.state.setdefault("payments", []).append(entry)
            self._save_state()
            if verdict == "Accepted":
                path = os.path.join(self.orders_dir, "%d" % order_id, "order.json")
                if os.path.exists(path):
                    with open(path, encoding="utf-8") as handle:
                        stored = json.load(handle)
                    stored["paymentStatus"] = "CB"
                    _write_json_atomic(path, stored)

    def order_paid(self, order_id):
        with self._lock:
            return any(p["orderId"] == order_id and p["verdict"] == "Accepted"
                       for p in self.state.get("payments", []))

    def payments(self):
        with self._lock:
            return copy.deepcopy(self.state.get("payments", []))

    def account(self, login):
        """Control request: a customer's record and addresses as the shop
        keeps them (main, billing and delivery addresses)."""
        with self._lock:
            account = self.state["consumers"].get(str(login).lower())
            if account is None:
                raise ValueError("unknown login %r" % login)
            record = self._consumer_view(account)
            addresses = self.state["addresses"]

            def address(address_id):
                return copy.deepcopy(addresses.get(str(address_id))) if address_id else None

            return {"record": copy.deepcopy(record),
                    "home": address(record.get("AdresseCouranteId")),
                    "invoice": address(record.get("AdresseFacturationId")),
                    "shipping": [copy.deepcopy(addresses[str(i)]) for i in account["shippingAddresses"]
                                 if str(i) in addresses]}

    def orders(self):
        result = []
        for name in sorted(os.listdir(self.orders_dir)):
            path = os.path.join(self.orders_dir, name, "order.json")
            if os.path.exists(path):
                with open(path, encoding="utf-8") as handle:
                    result.append(json.load(handle))
        return result


ORDER_OPERATIONS = {"PasserCommande", "AddOrderAlbum", "AddOrderTemplate"}


def _jsonable(value):
    if isinstance(value, dict):
        return {k: _jsonable(v) for k, v in value.items()}
    if isinstance(value, list):
        return [_jsonable(v) for v in value]
    if isinstance(value, bytes):
        return {"base64Length": len(value)}
    return value


def _without_passwords(raw):
    """The request with every Password element emptied: the stored copy of an
    order must not keep the requester's password."""
    return re.sub(rb"(<(?:[\w.-]+:)?Password(?:\s[^>]*)?>)[^<]*(</(?:[\w.-]+:)?Password>)",
                  rb"\1***\2", raw)


def operations():
    return sorted(schema.OPERATIONS)
