// Serves the built site (build-web/site/) on http://127.0.0.1:PORT/ for
// ./run.sh --web: static files only, from that folder only, on this machine
// only. Usage: node web/serve.js [PORT]  (default 8080)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const ROOT = path.resolve(__dirname, '..', 'build-web', 'site');
const PORT = Number(process.argv[2] || 8080);
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
  '.json': 'application/json', '.wasm': 'application/wasm',
};

const server = http.createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  // Only files inside the site's folder, whatever the address says.
  const file = path.resolve(ROOT, '.' + path.posix.normalize(name));
  if (!file.startsWith(ROOT + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.stat(file, (err, info) => {
    if (err || !info.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': info.size,
      'X-Content-Type-Options': 'nosniff',
    });
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(file).pipe(res);
  });
});

server.on('error', (e) => {
  console.error(`roduzuz web: cannot serve on 127.0.0.1:${PORT}: ${e.message}`);
  process.exit(1);
});
// Port 0 takes a free one (the tests do); the address printed is the real one.
server.listen(PORT, '127.0.0.1', () => {
  console.log(`Roduzuz in the browser: http://127.0.0.1:${server.address().port}/  (Ctrl-C ends)`);
});
