// Opens page.html in a real headless browser (Debian's chromium or firefox-esr) with the
// extension loaded and the host's manifest where that browser looks for it, and returns what the
// page posted: {origin, answers: {method: {result} | {error: {code, message}}}}. The page and its
// scripts come from a server of our own on 127.0.0.1, which also takes the page's answers, so
// no webdriver is needed. The work folder is one that prepare-host.sh readied.
//   node run-page.js BROWSER WORK [PAGE_HOST] [--no-host] [--consent=CLICKER]
// prints the four answers, one a line. PAGE_HOST (default 127.0.0.1) is the name the page is
// opened by (localhost gives another origin on the same server); --no-host leaves the host's
// manifest out, as on a machine where the host was never registered; with --consent,
// consent-clicker.exe answers the host's consent box for zqInitToken with OK.
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const SOURCE = path.resolve(__dirname, '..');
const PAGE_FILES = {
  '/': ['browser-driver/page.html', 'text/html; charset=utf-8'],
  '/page.js': ['browser-driver/page.js', 'text/javascript; charset=utf-8'],
  '/keybridge.js': ['page-api/keybridge.js', 'text/javascript; charset=utf-8'],
};
const HOST_NAME = 'keybridge.host';
const GECKO_ID = 'keybridge@keybridge.local';
const METHODS = ['zqGetCount', 'zqGetSN', 'zqInitToken', 'GetVersion'];

// The page's server: its files; GET /between, answered once BETWEEN() is done; and POST /answers,
// which settles `answers`.
function serve(between) {
  let deliver;
  const answers = new Promise((resolve) => { deliver = resolve; });
  const server = http.createServer((request, response) => {
    if (request.method === 'GET' && request.url === '/between' && between) {
      between().then(() => response.end('go'), (e) => deliver({ failed: `between the rounds: ${e.message}` }));
      return;
    }
    if (request.method === 'POST' && request.url === '/answers') {
      const chunks = [];
      request.on('data', (chunk) => chunks.push(chunk));
      request.on('end', () => {
        response.end('thanks');
        deliver(JSON.parse(Buffer.concat(chunks).toString('utf8')));
      });
      return;
    }
    const file = PAGE_FILES[request.url.replace(/\?.*/, '')];
    if (request.method !== 'GET' || !file) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': file[1], 'Cache-Control': 'no-store' });
    response.end(fs.readFileSync(path.join(SOURCE, file[0])));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({ port: server.address().port, answers, close: () => server.close() }));
  });
}

// The browser's home: what it keeps outside its profile (caches, crash reports) stays in the run's folder.
function profileHome(profile) {
  const home = path.join(profile, 'home');
  fs.mkdirSync(home, { recursive: true });
  return home;
}

// Chromium reads host manifests from the profile's NativeMessagingHosts when given a profile.
function chromium(work, profile, url, withHost) {
  if (withHost) {
    fs.mkdirSync(path.join(profile, 'NativeMessagingHosts'));
    fs.copyFileSync(path.join(work, 'manifests/chromium.json'), path.join(profile, `NativeMessagingHosts/${HOST_NAME}.json`));
  }
  const extension = path.join(work, 'extension/chromium');
  return ['chromium', ['--headless=new', '--no-sandbox', `--user-data-dir=${profile}`, '--no-first-run',
    '--no-default-browser-check', '--disable-gpu', '--disable-dev-shm-usage', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-default-apps', '--disable-crash-reporter',
    '--enable-logging=stderr', `--load-extension=${extension}`, `--disable-extensions-except=${extension}`, url],
    { HOME: profileHome(profile) }];
}

// Firefox takes the unsigned .xpi from a fresh profile's extensions folder with these prefs, and
// host manifests from $HOME/.mozilla/native-messaging-hosts.
const FIREFOX_PREFS = {
  'xpinstall.signatures.required': false,
  'extensions.autoDisableScopes': 0,
  'extensions.enabledScopes': 15,
  'extensions.update.enabled': false,
  'app.update.enabled': false,
  'app.normandy.enabled': false,
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'browser.aboutwelcome.enabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'browser.safebrowsing.update.enabled': false,
  'browser.discovery.enabled': false,
};

function firefox(work, profile, url, withHost) {
  fs.mkdirSync(path.join(profile, 'extensions'));
  fs.copyFileSync(path.join(work, 'extension/keybridge-extension.xpi'), path.join(profile, `extensions/${GECKO_ID}.xpi`));
  fs.writeFileSync(path.join(profile, 'user.js'),
    Object.entries(FIREFOX_PREFS).map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});\n`).join(''));
  const hosts = path.join(profileHome(profile), '.mozilla/native-messaging-hosts');
  fs.mkdirSync(hosts, { recursive: true });
  if (withHost)
    fs.copyFileSync(path.join(work, 'manifests/firefox.json'), path.join(hosts, `${HOST_NAME}.json`));
  return ['firefox-esr', ['--headless', '--no-remote', '--profile', profile, url],
    { HOME: profileHome(profile), MOZ_CRASHREPORTER_DISABLE: '1' }];
}

const BROWSERS = { chromium, firefox };

// Ends the browser and everything it started in its process group; resolves when it is gone.
function stop(child) {
  if (child.exitCode !== null || child.signalCode !== null)
    return Promise.resolve();
  const gone = new Promise((resolve) => child.once('exit', resolve));
  const signal = (name) => { try { process.kill(-child.pid, name); } catch (e) { /* already gone */ } };
  signal('SIGTERM');
  const hard = setTimeout(() => signal('SIGKILL'), 5000);
  return gone.then(() => clearTimeout(hard));
}

// The user at the consent box for zqInitToken: CLICKER (consent-clicker.exe) waits for it, reads
// it and presses ACTION; `done` resolves with what it printed. Its output goes to a file: a Wine
// process that starts the desktop process hands it its standard handles, which then stay open.
function answerConsent(work, { clicker, action = 'ok', seconds = 60 }) {
  const file = path.join(work, 'consent-clicker.out');
  const out = fs.openSync(file, 'w');
  const child = childProcess.spawn(path.join(__dirname, 'answer-consent.sh'), [work, clicker, action, String(seconds)],
    { stdio: ['ignore', out, out] });
  fs.closeSync(out);
  const done = new Promise((resolve) => child.once('exit', (code) => {
    resolve({ code, output: fs.readFileSync(file, 'utf8').replace(/\r/g, '') });
  }));
  return { done, stop: () => child.exitCode === null && child.kill() };
}

// AGAIN (methods) makes the page call those once more after BETWEEN() (an async function) is done.
async function runPage({ browser, work, pageHost = '127.0.0.1', withHost = true, consent = null, again = null,
                         between = null, timeoutMs = 120000 }) {
  const clicked = consent ? answerConsent(work, consent) : null;
  const server = await serve(between);
  const profiles = path.join(work, 'profiles');
  fs.mkdirSync(profiles, { recursive: true });
  const profile = fs.mkdtempSync(path.join(profiles, `${browser}-`));
  const url = `http://${pageHost}:${server.port}/${again ? `?again=${again.join(',')}` : ''}`;
  const [program, args, env] = BROWSERS[browser](work, profile, url, withHost);
  const log = fs.openSync(`${profile}.log`, 'w');
  const started = Date.now();
  const child = childProcess.spawn(program, args, {
    detached: true, stdio: ['ignore', log, log], env: { ...process.env, ...env },
  });
  fs.closeSync(log);
  let timer;
  const failed = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${browser}: no answers from the page within ${timeoutMs / 1000} s`)), timeoutMs);
    child.once('exit', (code, signal) => reject(new Error(`${browser} ended (${signal || code}) before the page answered`)));
    child.once('error', reject);
  });
  try {
    const posted = await Promise.race([server.answers, failed]);
    if (posted.failed)
      throw new Error(posted.failed);
    const seconds = (Date.now() - started) / 1000;
    return { ...posted, seconds, consentBox: clicked && await clicked.done };
  } catch (e) {
    e.message += `\n${browser}'s output (${profile}.log):\n${fs.readFileSync(`${profile}.log`, 'utf8').slice(-3000)}`;
    throw e;
  } finally {
    clearTimeout(timer);
    if (clicked)
      clicked.stop();
    await stop(child);
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

function describe(answer) {
  if (answer && answer.error)
    return `error ${answer.error.code}: ${answer.error.message}`;
  return JSON.stringify(answer && answer.result);
}

async function main(argv) {
  const options = argv.filter((a) => a.startsWith('--'));
  const [browser, work, pageHost] = argv.filter((a) => !a.startsWith('--'));
  const clicker = options.find((o) => o.startsWith('--consent='));
  if (!BROWSERS[browser] || !work) {
    console.error('usage: run-page.js chromium|firefox WORK [PAGE_HOST] [--no-host] [--consent=CLICKER]');
    return 2;
  }
  const posted = await runPage({ browser, work, pageHost, withHost: !options.includes('--no-host'),
                                 consent: clicker ? { clicker: clicker.slice('--consent='.length) } : null });
  if (posted.consentBox) {
    console.log('the host asked the user before zqInitToken; consent-clicker read the box and pressed OK:');
    console.log(posted.consentBox.output.trimEnd().replace(/^/gm, '  '));
  }
  console.log(`the page at ${posted.origin} got (${posted.seconds.toFixed(1)} s from the browser's start):`);
  for (const method of METHODS)
    console.log(`  keyBridge.${method}() -> ${describe(posted.answers[method])}`);
  return 0;
}

if (require.main === module)
  main(process.argv.slice(2)).then((code) => { process.exitCode = code; }, (e) => { console.error(e.message); process.exitCode = 1; });

module.exports = { runPage, describe, METHODS };
