// A small client of Chromium's DevTools protocol over Node's WebSocket, and the browser it drives:
// Debian's chromium, headless, with a fresh profile, no network of its own.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class Browser {
  static async launch({ extraArgs = [] } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'salon-chromium-'));
    const args = [
      '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=no-user-gesture-required',
      // A script's taps are not the user's gestures: without this the links it opens are blocked.
      '--disable-popup-blocking',
      `--user-data-dir=${profile}`, '--remote-debugging-port=0', ...extraArgs, 'about:blank',
    ];
    // Chromium's sandbox cannot start as root; anyone else keeps it.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const child = spawn('chromium', args, { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const portFile = join(profile, 'DevToolsActivePort');
    for (let i = 0; i < 300 && !existsSync(portFile); ++i) {
      if (child.exitCode !== null) throw new Error(`chromium ended at once:\n${stderr}`);
      await sleep(100);
    }
    if (!existsSync(portFile)) throw new Error(`chromium did not open its DevTools port:\n${stderr}`);
    const [port, path] = readFileSync(portFile, 'utf8').trim().split('\n');
    const browser = new Browser(child, profile);
    await browser.connect(`ws://127.0.0.1:${port}${path}`);
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Set();
  }

  connect(url) {
    return new Promise((resolve, reject) => {
      this.ws = new WebSocket(url);
      this.ws.onopen = () => resolve();
      this.ws.onerror = (e) => reject(new Error(`DevTools connection failed: ${e.message || e.type}`));
      this.ws.onmessage = (m) => {
        const msg = JSON.parse(m.data);
        if (msg.id && this.pending.has(msg.id)) {
          const { resolve: ok, reject: no, method } = this.pending.get(msg.id);
          this.pending.delete(msg.id);
          if (msg.error) no(new Error(`${method}: ${msg.error.message}`));
          else ok(msg.result);
        } else {
          for (const l of this.listeners) l(msg);
        }
      };
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.ws.send(JSON.stringify(message));
    });
  }

  /// A browser context of its own: its own storage, as a fresh profile would have.
  async newContext() {
    const { browserContextId } = await this.send('Target.createBrowserContext');
    return browserContextId;
  }

  /// A new tab (in `context`, else the default one), attached, with the runtime, log and page
  /// domains on.
  async newPage(context = undefined) {
    const params = { url: 'about:blank' };
    if (context) params.browserContextId = context;
    const { targetId } = await this.send('Target.createTarget', params);
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Page.enable');
    return page;
  }

  async close() {
    try { await this.send('Browser.close'); } catch { /* already gone */ }
    for (let i = 0; i < 50 && this.child.exitCode === null; ++i) await sleep(100);
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];  // console errors, uncaught exceptions, failed loads
    this.console = [];
    browser.listeners.add((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === 'Runtime.consoleAPICalled') {
        const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
        this.console.push(`${msg.params.type}: ${text}`);
        if (msg.params.type === 'error' || msg.params.type === 'assert') this.errors.push(text);
      } else if (msg.method === 'Runtime.exceptionThrown') {
        const d = msg.params.exceptionDetails;
        this.errors.push(`uncaught: ${d.exception?.description ?? d.text}`);
      } else if (msg.method === 'Log.entryAdded' && msg.params.entry.level === 'error') {
        this.errors.push(`${msg.params.entry.source}: ${msg.params.entry.text} ${msg.params.entry.url ?? ''}`);
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  async goto(url) {
    await this.send('Page.navigate', { url });
  }

  /// Polls `expression` until it gives a truthy value; that value, or null after `seconds`.
  async waitFor(expression, seconds) {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      const v = await this.evaluate(expression).catch(() => null);
      if (v) return v;
      await sleep(250);
    }
    return null;
  }

  async close() { await this.browser.send('Target.closeTarget', { targetId: this.targetId }); }
}
