"""Local SMTP server for the tests (Debian's python3-aiosmtpd).

  servidor_smtp_teste.py --modo plain|starttls|ssl --pasta DIR
      Listens on a free 127.0.0.1 port and prints it on the first line. In the
      TLS modes a certificate for 127.0.0.1 is made in DIR (cert.pem) and AUTH
      is required (user "teste", password "segredo"). RCPT of
      recusado@teste.local is refused with 550, MAIL FROM
      remetente-recusado@teste.local with 553. Accepted messages go to the
      Maildir DIR/maildir.
  servidor_smtp_teste.py --ler FILE
      Prints a message as JSON: headers decoded, text, attachments in Base64.
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import mailbox
import os
import socket
import ssl
import subprocess
import sys

USUARIO, SENHA = b"teste", b"segredo"
RECUSADO = "recusado@teste.local"
REMETENTE_RECUSADO = "remetente-recusado@teste.local"


def ler(arquivo):
    with open(arquivo, "rb") as f:
        msg = email.message_from_binary_file(f, policy=email.policy.default)
    anexos = []
    texto = ""
    for parte in msg.walk():
        if parte.is_multipart():
            continue
        if parte.get_filename():
            anexos.append({"nome": parte.get_filename(), "tipo": parte.get_content_type(),
                           "base64": base64.b64encode(parte.get_payload(decode=True)).decode()})
        elif parte.get_content_type() == "text/plain":
            texto = parte.get_content()
    print(json.dumps({"from": str(msg["From"]), "to": str(msg["To"]), "subject": str(msg["Subject"]),
                      "texto": texto, "anexos": anexos}, ensure_ascii=False))


def porta_livre():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    porta = s.getsockname()[1]
    s.close()
    return porta


def certificado(pasta):
    cert, chave = os.path.join(pasta, "cert.pem"), os.path.join(pasta, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                    "-keyout", chave, "-out", cert, "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)
    contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    contexto.load_cert_chain(cert, chave)
    return contexto


def servir(modo, pasta):
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult

    caixa = mailbox.Maildir(os.path.join(pasta, "maildir"), create=True)

    class Manipulador:
        async def handle_MAIL(self, server, session, envelope, address, mail_options):
            if address.lower() == REMETENTE_RECUSADO:
                return "553 5.7.1 Remetente recusado"
            envelope.mail_from = address
            envelope.mail_options.extend(mail_options)
            return "250 OK"

        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if address.lower() == RECUSADO:
                return "550 5.1.1 Destinatario recusado"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            caixa.add(envelope.original_content)
            return "250 Message accepted for delivery"

    def autenticar(server, session, envelope, mechanism, auth_data):
        ok = getattr(auth_data, "login", None) == USUARIO and getattr(auth_data, "password", None) == SENHA
        return AuthResult(success=ok, handled=False)

    tls = certificado(pasta) if modo != "plain" else None
    opcoes = dict(hostname="127.0.0.1", port=porta_livre(), authenticator=autenticar,
                  auth_required=modo != "plain", auth_require_tls=True)
    if modo == "starttls":
        opcoes.update(tls_context=tls, require_starttls=True)
    elif modo == "ssl":
        # The whole connection is TLS here; aiosmtpd only counts STARTTLS as TLS.
        opcoes.update(ssl_context=tls, auth_require_tls=False)
    controlador = Controller(Manipulador(), **opcoes)
    controlador.start()
    print(opcoes["port"], flush=True)
    try:
        asyncio.run(asyncio.Event().wait())
    finally:
        controlador.stop()


if __name__ == "__main__":
    argumentos = argparse.ArgumentParser()
    argumentos.add_argument("--modo", choices=["plain", "starttls", "ssl"])
    argumentos.add_argument("--pasta")
    argumentos.add_argument("--ler")
    a = argumentos.parse_args()
    if a.ler:
        ler(a.ler)
    else:
        servir(a.modo, a.pasta)
