// A small static file server for the page, on 127.0.0.1 only: the right type for .wasm, gzip
// when the browser accepts it. As a program: node web/serve.js [FOLDER] [PORT]; the tests start
// it themselves through serve().
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Serves `folder` on 127.0.0.1:`port` (0: any free port); `extra` maps paths to handlers of
// their own. Resolves to { server, port, stats }, stats counting the requests and the bytes of
// every response body sent.
function serve(folder, port = 0, extra = {}) {
  const root = path.resolve(folder);
  const stats = { bytes: 0, requests: 0 };
  const gzipped = new Map();
  const server = http.createServer((request, response) => {
    stats.requests++;
    const url = new URL(request.url, 'http://127.0.0.1');
    if (extra[url.pathname]) {
      extra[url.pathname](request, response);
      return;
    }
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    fs.stat(file, (statError, stat) => {
      if (statError || !stat.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      // Revalidated on every use, as static hosts do it: unchanged files cost no body.
      const etag = '"' + stat.size.toString(16) + '-' + Math.floor(stat.mtimeMs).toString(16) + '"';
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'ETag': etag,
      };
      if (request.headers['if-none-match'] === etag) {
        response.writeHead(304, headers).end();
        return;
      }
      send(file, request, response, headers);
    });
  });
  function send(file, request, response, headers) {
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      headers['Vary'] = 'Accept-Encoding';
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        const key = file + headers['ETag'];
        if (!gzipped.has(key)) gzipped.set(key, zlib.gzipSync(data, { level: 9 }));
        data = gzipped.get(key);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = data.length;
      stats.bytes += data.length;
      response.writeHead(200, headers).end(data);
    });
  }
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({ server, port: server.address().port, stats }));
  });
}

module.exports = { serve };

if (require.main === module) {
  const root = process.argv[2] || path.join(__dirname, '..', 'build', 'web', 'web', 'site');
  const port = Number(process.argv[3] || 8098);
  serve(root, port).then(({ port }) => {
    console.log('Drel is served at http://127.0.0.1:' + port + '/ (Ctrl+C stops)');
  });
}
