// The content script's relay between its page and the background. The page speaks through
// window.postMessage, tagged with `keybridge`:
//   page -> here   {keybridge: "call", id, method}   {keybridge: "hello"}
//   here -> page   {keybridge: "answer", id, result} or {keybridge: "answer", id, error: {code, message}}
//                  {keybridge: "ready"}, once when this script arrives and again for each hello
// (a content script may arrive after the page's own scripts ran, or before them).
'use strict';

// send(message) -> Promise of the background's answer; `win` is the page's window.
function relayPageCalls(win, send) {
  const origin = win.location.origin;
  const post = (message) => win.postMessage(message, origin === 'null' ? '*' : origin);
  const answer = (id, body) => post(Object.assign({ keybridge: 'answer', id }, body));
  const unavailable = (text) => ({ error: keyBridgeError('host_unavailable', text) });

  win.addEventListener('message', (event) => {
    const data = event.source === win ? event.data : null;
    if (data === null || typeof data !== 'object')
      return;
    if (data.keybridge === 'hello') {
      post({ keybridge: 'ready' });
      return;
    }
    const call = data.keybridge === 'call' ? readCall(data) : null;
    if (call === null)
      return;
    if (call.error) {
      answer(call.id, { error: call.error });
      return;
    }
    Promise.resolve()
      .then(() => send({ id: call.id, method: call.method }))
      .then((reply) => answer(call.id, readAnswerBody(reply) || unavailable()),
            (e) => answer(call.id, unavailable(e && e.message)));
  });
  post({ keybridge: 'ready' });
}
