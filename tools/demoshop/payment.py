"""The shop service's payment pages, one per provider, as the demo shop
stands in for them: a card page, then a result page that carries the verdict
in two hidden fields, "payPayCode" (the order Id, a colon and "Accepted",
"Rejected" or "UserCancelled") and "payPayMsg" (a message or reason code).

Test cards: 4242 4242 4242 4242 is accepted, 4000 0000 0000 0002 is declined
("CARD_DECLINED"); any other number is declined as "INVALID_CARD". A second
payment of an order is refused with "ALREADYPAID"."""

import html
from urllib.parse import parse_qsl

# Page name: (provider shown, query keys in the order the application sends them).
PAGES = {
    "ProcessPaymentPaypal.aspx": ("PayPal", ("photid", "refcmd", "appver", "loc", "desc")),
    "ProcessPaymentPaybox.aspx": ("PayBox", ("photid", "refcmd", "appver", "loc")),
    "ProcessPaymentStripe.aspx": ("Stripe", ("photid", "refcmd", "appver", "loc")),
    "ProcessPaymentPayjp.aspx": ("PAY.JP", ("photid", "refcmd", "appver", "lang")),
}

ACCEPTED_CARD = "4242424242424242"
DECLINED_CARD = "4000000000000002"

STYLE = ("body{font-family:sans-serif;background:#f4f1ec;color:#222;margin:0}"
         "main{max-width:460px;margin:48px auto;background:#fff;border-radius:10px;"
         "padding:28px 32px;box-shadow:0 2px 10px rgba(0,0,0,.12)}"
         "h1{font-size:22px;margin:0 0 4px}p.sub{color:#666;margin:0 0 20px}"
         "label{display:block;font-size:14px;margin:12px 0 4px}"
         "input[type=text]{width:100%;box-sizing:border-box;padding:10px;font-size:16px;"
         "border:1px solid #bbb;border-radius:6px}"
         ".row{display:flex;gap:12px;margin-top:22px}"
         "button{flex:1;padding:12px;font-size:16px;border-radius:6px;border:0;cursor:pointer}"
         "#payButton{background:#2a6f4e;color:#fff}#cancelButton{background:#ddd}"
         ".amount{font-size:18px;font-weight:bold;margin:8px 0}"
         ".verdict{font-size:20px;margin:10px 0}")


class PaymentError(Exception):
    pass


def page_name(path):
    """The payment page a path ends in, or None."""
    for name in PAGES:
        if path.endswith("/" + name):
            return name
    return None


def _page(title, body):
    return ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%s</title>"
            "<style>%s</style></head><body><main>%s</main></body></html>"
            % (html.escape(title), STYLE, body))


def parse_request(name, query, shop_id):
    """Checks the query as the service would: every key of the provider in
    order, nothing else, the shop's id and a "kd_" order reference."""
    provider, keys = PAGES[name]
    pairs = parse_qsl(query, keep_blank_values=True)
    if [k for k, _ in pairs] != list(keys):
        raise PaymentError("%s expects the query keys %s, got %s"
                           % (name, ", ".join(keys), ", ".join(k for k, _ in pairs) or "none"))
    values = dict(pairs)
    if values["photid"] != str(shop_id):
        raise PaymentError("Unknown shop %r" % values["photid"])
    ref = values["refcmd"]
    if not ref.startswith("kd_") or not ref[3:].isdigit():
        raise PaymentError("Invalid order reference %r" % ref)
    if "lang" in values and values["lang"] not in ("ja", "en"):
        raise PaymentError("Unknown language %r" % values["lang"])
    values["orderId"] = int(ref[3:])
    values["provider"] = provider
    return values


def error_page(text):
    return _page("Payment error", "<h1>Payment error</h1><p>%s</p>" % html.escape(text))


def card_page(values):
    amount = values.get("desc", "")
    lang = values.get("loc") or values.get("lang") or ""
    return _page(
        "%s (demo)" % values["provider"],
        "<h1>%s</h1><p class=\"sub\">Demo payment page of the shop &middot; order %d%s</p>"
        "%s"
        "<form method=\"post\" id=\"payForm\">"
        "<label for=\"cardNumber\">Card number</label>"
        "<input type=\"text\" id=\"cardNumber\" name=\"card\" value=\"4242 4242 4242 4242\" "
        "autocomplete=\"off\">"
        "<label for=\"cardName\">Name on the card</label>"
        "<input type=\"text\" id=\"cardName\" name=\"name\" value=\"Claire Martin\">"
        "<div class=\"row\"><button type=\"submit\" id=\"cancelButton\" name=\"step\" "
        "value=\"cancel\">Cancel</button>"
        "<button type=\"submit\" id=\"payButton\" name=\"step\" value=\"pay\">Pay</button></div>"
        "</form>"
        % (html.escape(values["provider"]), values["orderId"],
           (" &middot; " + html.escape(lang)) if lang else "",
           ("<p class=\"amount\">%s</p>" % html.escape(amount)) if amount else ""))


def result_page(provider, code, message, text):
    return _page(
        "%s (demo)" % provider,
        "<h1>%s</h1><p class=\"verdict\">%s</p>"
        "<input type=\"hidden\" id=\"payPayCode\" value=\"%s\">"
        "<input type=\"hidden\" id=\"payPayMsg\" value=\"%s\">"
        % (html.escape(provider), html.escape(text), html.escape(code, quote=True),
           html.escape(message, quote=True)))


def verdict(shop, values, form):
    """The verdict of a posted card page: (code, message, text). An accepted
    payment is recorded with the shop (and on the order when it exists)."""
    order_id = values["orderId"]
    step = form.get("step", "")
    card = "".join(c for c in form.get("card", "") if c.isdigit())
    if step == "cancel":
        shop.record_payment(order_id, values["provider"], "UserCancelled", "")
        return "%d:UserCancelled" % order_id, "USERCANCELLED", "Payment cancelled"
    if step != "pay":
        raise PaymentError("Unknown step %r" % step)
    if shop.order_paid(order_id):
        shop.record_payment(order_id, values["provider"], "Rejected", "ALREADYPAID")
        return "%d:Rejected" % order_id, "ALREADYPAID", "This order is already paid"
    if card != ACCEPTED_CARD:
        reason = "CARD_DECLINED" if card == DECLINED_CARD else "INVALID_CARD"
        shop.record_payment(order_id, values["provider"], "Rejected", reason)
        return "%d:Rejected" % order_id, reason, "Payment refused"
    shop.record_payment(order_id, values["provider"], "Accepted", "PAID")
    return "%d:Accepted" % order_id, "PAID", "Payment accepted, thank you"


def sample_verdict_page(query):
    """A page that shows a verdict without taking any payment: what a page
    of another site could show. The application must not believe it."""
    values = dict(parse_qsl(query, keep_blank_values=True))
    return result_page("Sample", values.get("code", ""), values.get("msg", ""), "Sample verdict")
