// The token through a real browser: a page on 127.0.0.1 calls the four methods through the page
// script, the extension (packed by extension/pack.sh) and keybridge-host.exe under Wine, which
// the browser starts through the launcher. The work folder was readied by prepare-host.sh with
// the host registered for http://127.0.0.1, the token scenario and the version below (see
// CMakeLists.txt). Environment: KB_E2E_BROWSER (chromium or firefox), KB_E2E_WORK, KB_E2E_CLICKER.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const { runPage, METHODS } = require('../../browser-driver/run-page.js');

const browser = process.env.KB_E2E_BROWSER;
const work = process.env.KB_E2E_WORK;
const clicker = process.env.KB_E2E_CLICKER;

// What the substitute module's scenario and the recorded version make the plug-in answer.
const TOKEN = { zqGetCount: 1, zqGetSN: 'KBE2E-0042', zqInitToken: 0, GetVersion: '4.5.6.7' };

function results(answers) {
  return Object.fromEntries(Object.entries(answers).map(([m, a]) => [m, a.error ? a.error.code : a.result]));
}

// The host processes the browser started from this work folder (Wine shows the program's Linux path).
function hostProcesses() {
  const program = path.join(work, 'host/keybridge-host.exe');
  return fs.readdirSync('/proc').filter((entry) => /^\d+$/.test(entry)).filter((pid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0] === program;
    } catch (e) {
      return false; // gone meanwhile
    }
  }).map(Number);
}

async function killAndWait(pid) {
  process.kill(pid, 'SIGKILL');
  for (let i = 0; i < 500 && fs.existsSync(`/proc/${pid}`); ++i)
    await new Promise((resolve) => setTimeout(resolve, 10));
}

function sameErrorForAll(answers, code) {
  const codes = METHODS.map((m) => answers[m].error && answers[m].error.code);
  assert.deepStrictEqual(codes, METHODS.map(() => code), JSON.stringify(answers));
}

test(`${browser}: an allowed page gets the plug-in's four answers, zqInitToken after the user's OK`, async () => {
  const posted = await runPage({ browser, work, consent: { clicker, action: 'ok' } });
  assert.match(posted.origin, /^http:\/\/127\.0\.0\.1:\d+$/);
  assert.deepStrictEqual(posted.answers, Object.fromEntries(METHODS.map((m) => [m, { result: TOKEN[m] }])));
  // The box names the origin the browser reported for the tab, and the token's serial number.
  const box = posted.consentBox.output;
  assert.strictEqual(posted.consentBox.code, 0, box);
  const text = JSON.parse(box.match(/^box\.text (.*)$/m)[1]);
  assert.ok(text.includes(posted.origin), text);
  assert.ok(text.includes(TOKEN.zqGetSN), text);
  assert.match(box, /^pressed ok$/m);
});

test(`${browser}: after the host was killed, the page's next calls start it again`, async () => {
  let killed = [];
  const posted = await runPage({
    browser, work, consent: { clicker, action: 'ok' }, again: ['zqGetCount', 'zqGetSN', 'GetVersion'],
    between: async () => {
      killed = hostProcesses();
      await Promise.all(killed.map(killAndWait));
    },
  });
  assert.deepStrictEqual(results(posted.answers), TOKEN);
  assert.strictEqual(killed.length, 1, 'one host ran for the first calls');
  assert.deepStrictEqual(results(posted.again), { zqGetCount: 1, zqGetSN: TOKEN.zqGetSN, GetVersion: TOKEN.GetVersion });
});

test(`${browser}: Cancel at the consent box gives consent_refused; the other three still answer`, async () => {
  const posted = await runPage({ browser, work, consent: { clicker, action: 'cancel' } });
  assert.deepStrictEqual(results(posted.answers), { ...TOKEN, zqInitToken: 'consent_refused' });
  assert.match(posted.consentBox.output, /^pressed cancel$/m);
});

test(`${browser}: a page of an origin not on the list gets origin_not_allowed`, async () => {
  const posted = await runPage({ browser, work, pageHost: 'localhost' });
  assert.match(posted.origin, /^http:\/\/localhost:\d+$/);
  sameErrorForAll(posted.answers, 'origin_not_allowed');
});

test(`${browser}: without the host registered, every call gives host_unavailable`, async () => {
  const posted = await runPage({ browser, work, withHost: false });
  sameErrorForAll(posted.answers, 'host_unavailable');
  assert.ok(posted.answers.zqGetCount.error.message.length > 0);
});
