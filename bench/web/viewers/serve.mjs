// The pages on 127.0.0.1 at a free port, with a record of every response
// sent, so a load's size is what the browser really fetched.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.wasm': 'application/wasm',
  '.css': 'text/css',
  '.json': 'application/json',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
};

// `routes` maps a URL prefix ('/peers/') to a folder, or a URL to a file;
// `rewrite(file, bytes)` may change a body before it is sent (the molecule
// put into the peers' pages). Bodies go out as they are: localhost gains
// nothing from compression, and the size is counted gzipped apart.
export function serve(routes, rewrite = (file, bytes) => bytes) {
  let sent = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    let file = null;
    for (const [prefix, target] of Object.entries(routes)) {
      if (name === prefix && !prefix.endsWith('/')) file = target;
      else if (prefix.endsWith('/') && name.startsWith(prefix)) {
        const rest = name.slice(prefix.length) || 'index.html';
        const candidate = path.join(target, rest);
        if (candidate.startsWith(path.resolve(target) + path.sep)) file = candidate;
      }
      if (file) break;
    }
    fs.readFile(file || '', (error, data) => {
      if (error) {
        sent.push({ url: name, status: 404, bytes: 0, gzipped: 0 });
        response.writeHead(404).end();
        return;
      }
      const body = rewrite(file, data);
      sent.push({ url: name, status: 200, bytes: body.length, gzipped: zlib.gzipSync(body, { level: 9 }).length });
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}`,
        // The responses since the last call.
        take: () => {
          const taken = sent;
          sent = [];
          return taken;
        },
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}
