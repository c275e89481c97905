// The server of ./run.sh --web: the site's files with their types, nothing
// outside its folder, nothing but GET and HEAD, on 127.0.0.1 only.
// Usage: node serve.test.js BUILD_DIR
'use strict';
const assert = require('assert');
const http = require('http');
const path = require('path');
const { spawn } = require('child_process');

function request(port, method, pathName) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: pathName }, (res) => {
      let body = '';
      res.on('data', (d) => { body += d; });
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body }));
    });
    req.on('error', reject);
    req.end();
  });
}

async function main() {
  const server = spawn('node', [path.join(__dirname, '..', 'serve.js'), '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const line = await new Promise((resolve, reject) => {
      server.stdout.on('data', (d) => resolve(String(d)));
      server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
    });
    const match = line.match(/^Roduzuz in the browser: http:\/\/127\.0\.0\.1:(\d+)\/ /);
    assert.ok(match, line);
    const port = Number(match[1]);
    const index = await request(port, 'GET', '/');
    assert.strictEqual(index.status, 200);
    assert.strictEqual(index.type, 'text/html; charset=utf-8');
    assert.match(index.body, /<title>Roduzuz<\/title>/);
    assert.strictEqual((await request(port, 'GET', '/roduzuz-core.js')).type, 'text/javascript; charset=utf-8');
    assert.strictEqual((await request(port, 'GET', '/lib/uPlot.iife.min.js')).status, 200);
    for (const outside of ['/../../README.md', '/%2e%2e/%2e%2e/README.md', '/..%2f..%2fREADME.md', '/nothing.txt', '/lib'])
      assert.strictEqual((await request(port, 'GET', outside)).status, 404, outside);
    assert.strictEqual((await request(port, 'POST', '/')).status, 405);
    assert.strictEqual((await request(port, 'HEAD', '/')).status, 200);
  } finally {
    server.kill();
  }
  console.log('serve: the site, and nothing else');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
