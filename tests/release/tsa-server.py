"""An RFC 3161 time-stamping server on the loopback interface for the release tests: answers each
POSTed request with `openssl ts -reply`, signed by the throwaway time-stamping certificate. Prints
its URL once it listens, counts the requests it answered in COUNT_FILE, and stops by itself after
LIFETIME seconds at most:  tsa-server.py PKI_DIR COUNT_FILE LIFETIME"""
import http.server
import os
import subprocess
import sys
import tempfile
import threading

CONFIG = """[tsa]
default_tsa = tsa_config
[tsa_config]
serial = {pki}/tsa.serial
crypto_device = builtin
signer_cert = {pki}/tsa.pem
certs = {pki}/ca.pem
signer_key = {pki}/tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = no
ess_cert_id_alg = sha256
"""


def make_handler(pki, count_file, config):
    answered = [0]

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            with tempfile.TemporaryDirectory() as folder:
                query_path, reply_path = os.path.join(folder, "query"), os.path.join(folder, "reply")
                with open(query_path, "wb") as f:
                    f.write(query)
                made = subprocess.run(["openssl", "ts", "-reply", "-config", config, "-queryfile", query_path,
                                       "-out", reply_path], capture_output=True)
                if made.returncode != 0:
                    self.send_error(500, made.stderr.decode(errors="replace")[:200])
                    return
                with open(reply_path, "rb") as f:
                    reply = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)
            answered[0] += 1
            with open(count_file, "w") as f:
                f.write(f"{answered[0]}\n")

        def log_message(self, *args):
            pass

    return Handler


def main(pki, count_file, lifetime):
    config = os.path.join(pki, "tsa.cnf")
    with open(config, "w") as f:
        f.write(CONFIG.format(pki=pki))
    with open(os.path.join(pki, "tsa.serial"), "w") as f:
        f.write("01\n")
    server = http.server.HTTPServer(("127.0.0.1", 0), make_handler(pki, count_file, config))
    threading.Timer(float(lifetime), server.shutdown).start()
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main(*sys.argv[1:4])
