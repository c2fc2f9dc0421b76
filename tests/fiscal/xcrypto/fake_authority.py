#!/usr/bin/python3
# A fake tax-authority (and central bank) service for the tests: HTTPS on the loopback
# interface with a certificate the test made, each request recorded, each answer chosen by
# the file "mode" in the folder given.
#
#   fake_authority.py FOLDER CERT KEY
# Prints its port, then serves until killed. FOLDER/requests.jsonl gets one line per
# request: path, SOAPAction and the body in Base64. FOLDER/mode holds one of: ack (the
# default), fault, noelement, http500, slow, drop, rate, norate, redirect; FOLDER/answer, when
# present, is the body answered in mode ack.
import base64, http.server, json, os, ssl, sys, time

folder, cert, key = sys.argv[1], sys.argv[2], sys.argv[3]

ACK = ('<?xml version="1.0" encoding="utf-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/">'
       '<SOAP-ENV:Body><WS_eFactura.EFACRECEPCIONSOBREResponse xmlns="http://dgi.gub.uy"><Dataout>'
       '<xmlData>&lt;?xml version="1.0" encoding="UTF-8"?&gt;&lt;ACKSobre xmlns="http://cfe.dgi.gub.uy" version="1.0"&gt;'
       '&lt;Caratula&gt;&lt;RUCReceptor&gt;219999830019&lt;/RUCReceptor&gt;&lt;Obs&gt;A &amp;amp; B &#233;&lt;/Obs&gt;'
       '&lt;/Caratula&gt;&lt;/ACKSobre&gt;</xmlData></Dataout></WS_eFactura.EFACRECEPCIONSOBREResponse>'
       '<Rucemisoresmail><MAIL>ventas@example.test</MAIL><FECHA_INICIO>2009-03-01</FECHA_INICIO></Rucemisoresmail>'
       '<Ackconsultaecferecibidos><N>1</N></Ackconsultaecferecibidos><Ackconsultaecferecibidos><N>2</N></Ackconsultaecferecibidos>'
       '</SOAP-ENV:Body></SOAP-ENV:Envelope>')
FAULT = ('<?xml version="1.0"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><s:Fault>'
         '<faultcode>s:Client</faultcode><faultstring>Firma no valida</faultstring></s:Fault></s:Body></s:Envelope>')
RATE = '<x><Salida><datoscotizaciones><item><TCC>39.875</TCC></item></datoscotizaciones></Salida></x>'
NORATE = '<x><Salida><respuestastatus><status>0</status></respuestastatus></Salida></x>'


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        with open(os.path.join(folder, 'requests.jsonl'), 'a') as log:
            log.write(json.dumps({'path': self.path, 'host': self.headers.get('Host'),
                                  'soapaction': self.headers.get('SOAPAction'),
                                  'content_type': self.headers.get('Content-Type'),
                                  'body': base64.b64encode(body).decode()}) + '\n')
        try:
            mode = open(os.path.join(folder, 'mode')).read().strip()
        except OSError:
            mode = 'ack'
        if mode == 'drop':
            self.connection.close()
            return
        if mode == 'slow':
            time.sleep(6)
        status, text = 200, ACK
        if os.path.exists(os.path.join(folder, 'answer')):
            text = open(os.path.join(folder, 'answer'), encoding='utf-8').read()
        if mode == 'fault':
            status, text = 500, FAULT
        elif mode == 'noelement':
            text = '<?xml version="1.0"?><a><b/></a>'
        elif mode == 'http500':
            status, text = 500, 'internal error'
        elif mode == 'rate':
            text = RATE
        elif mode == 'norate':
            text = NORATE
        elif mode == 'redirect':
            self.send_response(302)
            self.send_header('Location', 'https://elsewhere.test/')
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        data = text.encode('utf-8')
        self.send_response(status)
        self.send_header('Content-Type', 'text/xml; charset=utf-8')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)


server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
