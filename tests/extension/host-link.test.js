// The background's link to the host: numbering, matching answers by id, time limits, a host
// that is missing, exits or crashes, and the port opened again on the next call.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const { loadScripts, plain, settle, FakeClock } = require('../support/browser-fakes.js');

// A link over ports that record what is posted; each port can answer and close.
function makeLink({ connectThrows = false, closeWhileOpening = null, postThrows = false } = {}) {
  const clock = new FakeClock();
  const realm = loadScripts(['extension/messages.js', 'extension/host-link.js'], {
    setTimeout: clock.setTimeout, clearTimeout: clock.clearTimeout,
  });
  const ports = [];
  const connect = (handlers) => {
    if (connectThrows)
      throw new Error('Error when communicating with the native messaging host.');
    const port = { sent: [], handlers, answer: (m) => handlers.onMessage(m), close: (t) => handlers.onDisconnect(t) };
    ports.push(port);
    if (closeWhileOpening)
      handlers.onDisconnect(closeWhileOpening);
    port.post = (message) => {
      if (postThrows)
        throw new Error('Attempting to use a disconnected port object');
      port.sent.push(plain(message));
    };
    return port;
  };
  const link = new realm.HostLink(connect, { setTimeout: clock.setTimeout, clearTimeout: clock.clearTimeout });
  return { link, ports, clock };
}

// Starts CALLS ([method, origin]...) and collects their answers as they settle.
function start(link, calls) {
  const answers = calls.map(() => undefined);
  calls.forEach(([method, origin], i) => link.call(method, origin).then((body) => { answers[i] = plain(body); }));
  return answers;
}

test('requests carry their own numbers and the origin given; answers are matched by id in any order', async () => {
  const { link, ports } = makeLink();
  const answers = start(link, [['zqGetCount', 'https://a.example'], ['zqGetSN', 'https://b.example'],
    ['GetVersion', 'https://a.example']]);
  assert.strictEqual(ports.length, 1, 'one port serves every call');
  assert.deepStrictEqual(ports[0].sent, [
    { id: 1, method: 'zqGetCount', origin: 'https://a.example' },
    { id: 2, method: 'zqGetSN', origin: 'https://b.example' },
    { id: 3, method: 'GetVersion', origin: 'https://a.example' },
  ]);
  ports[0].answer({ id: 3, result: '3.2.1.0' });
  ports[0].answer({ id: 99, result: 5 }); // nobody asked
  ports[0].answer({ id: null, error: { code: 'bad_json', message: 'x' } });
  ports[0].answer({ id: 1, error: { code: 'origin_not_allowed', message: 'Origin not allowed.' } });
  ports[0].answer({ id: 2, result: 'KB2026-0001' });
  ports[0].answer({ id: 2, result: 'second answer, ignored' });
  await settle();
  assert.deepStrictEqual(answers, [
    { error: { code: 'origin_not_allowed', message: 'Origin not allowed.' } },
    { result: 'KB2026-0001' },
    { result: '3.2.1.0' },
  ]);
  assert.strictEqual(link.pending.size, 0);
});

test('a call without an answer times out after 90 s, and its late answer is ignored', async () => {
  const { link, ports, clock } = makeLink();
  const answers = start(link, [['zqInitToken', 'https://a.example'], ['zqGetCount', 'https://a.example']]);
  clock.advance(89999);
  ports[0].answer({ id: 2, result: 1 });
  await settle();
  assert.deepStrictEqual(answers, [undefined, { result: 1 }]);
  clock.advance(1);
  await settle();
  assert.deepStrictEqual(answers[0], { error: { code: 'timeout', message: 'The KeyBridge native host did not answer in time.' } });
  ports[0].answer({ id: 1, result: 0 });
  await settle();
  assert.deepStrictEqual(answers[0].error.code, 'timeout');
  assert.strictEqual(clock.timers.size, 0, 'no timer left behind');
});

test('a host that exits fails every waiting call; the next call opens a new port', async () => {
  const { link, ports, clock } = makeLink();
  const first = start(link, [['zqGetCount', 'https://a.example'], ['zqGetSN', 'https://a.example']]);
  ports[0].close('Native host has exited.');
  await settle();
  const exited = { error: { code: 'host_unavailable', message: 'Native host has exited.' } };
  assert.deepStrictEqual(first, [exited, exited]);
  assert.strictEqual(clock.timers.size, 0);
  ports[0].answer({ id: 1, result: 1 }); // a stray message from the old port
  const second = start(link, [['zqGetCount', 'https://a.example']]);
  assert.strictEqual(ports.length, 2);
  assert.deepStrictEqual(ports[1].sent, [{ id: 3, method: 'zqGetCount', origin: 'https://a.example' }]);
  ports[0].close('late news from the old port');
  ports[1].answer({ id: 3, result: 1 });
  await settle();
  assert.deepStrictEqual(second, [{ result: 1 }]);
});

test('a missing host, one that cannot start, and a port that breaks on posting each give host_unavailable', async () => {
  const cases = [
    [{ closeWhileOpening: 'Specified native messaging host not found.' }, 'Specified native messaging host not found.'],
    [{ connectThrows: true }, 'Error when communicating with the native messaging host.'],
    [{ postThrows: true }, 'Attempting to use a disconnected port object'],
  ];
  for (const [options, message] of cases) {
    const { link, clock } = makeLink(options);
    const answers = start(link, [['GetVersion', 'https://a.example']]);
    await settle();
    assert.deepStrictEqual(answers, [{ error: { code: 'host_unavailable', message } }], message);
    assert.strictEqual(link.pending.size, 0);
    assert.strictEqual(clock.timers.size, 0);
  }
});

test('an answer to a waiting call that is neither result nor error fails that call', async () => {
  const { link, ports } = makeLink();
  const answers = start(link, [['zqGetSN', 'https://a.example']]);
  ports[0].answer({ id: 1, result: { sn: 'x' } });
  await settle();
  assert.strictEqual(answers[0].error.code, 'host_unavailable');
});
