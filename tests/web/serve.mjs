// A static file server on 127.0.0.1 for the browser build: the site at /, and extra folders
// mounted at their prefixes. Only files under those folders are served.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join, normalize, extname, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.salon': 'text/plain; charset=utf-8', '.json': 'application/json',
};

export function serve(root, mounts = {}, port = 0) {
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let base = root, rest = path;
    for (const [prefix, dir] of Object.entries(mounts))
      if (path.startsWith(prefix)) { base = dir; rest = path.slice(prefix.length); }
    const file = normalize(join(base, rest === '/' || rest === '' ? 'index.html' : rest));
    if (file !== base && !file.startsWith(base + sep)) { res.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    }
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => {
    server.url = `http://127.0.0.1:${server.address().port}`;
    resolve(server);
  }));
}
