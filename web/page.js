// The page around the game: checks that this browser can run it, shows a loading bar while the
// game and what the menu needs arrive, then hands the canvas to the game (picquiz-web.js).
"use strict";

(function () {
  var loading = document.getElementById("loading");
  var fill = loading.querySelector(".fill");
  var bar = loading.querySelector(".bar");
  var status = loading.querySelector(".status");
  var russian = /^ru\b/i.test(navigator.language || "");

  function say(english, russianText) {
    var box = document.getElementById("message");
    box.querySelector(".text").textContent = russian ? russianText : english;
    box.hidden = false;
    loading.classList.add("done");
  }

  // What the game cannot do without.
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    say("Picture Quiz needs WebAssembly, which this browser does not offer or has turned off.\n" +
        "Please open the game in an up-to-date browser.",
        "Для игры нужен WebAssembly, а этот браузер его не поддерживает или он отключён.\n" +
        "Откройте игру в свежей версии браузера.");
    return;
  }
  try {
    var probe = "picquiz.probe";
    window.localStorage.setItem(probe, probe);
    window.localStorage.removeItem(probe);
  } catch (e) {
    say("Picture Quiz keeps your progress in this browser's storage, which is turned off here " +
        "(a private window, or site data blocked).\nAllow this site to store data, then reload.",
        "Игра хранит прогресс в хранилище браузера, а здесь оно отключено (приватное окно " +
        "или запрет данных сайтов).\nРазрешите сайту хранить данные и обновите страницу.");
    return;
  }

  // Progress over the two big downloads: the game's code and the menu's data.
  var parts = {wasm: [0, 0], data: [0, 0]};
  function progress() {
    var done = parts.wasm[0] + parts.data[0], total = parts.wasm[1] + parts.data[1];
    var percent = total > 0 ? Math.min(100, Math.round(done * 100 / total)) : 0;
    fill.style.width = percent + "%";
    bar.setAttribute("aria-valuenow", String(percent));
  }

  function fetchWithProgress(url, part) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ": " + response.status);
      var total = Number(response.headers.get("Content-Length")) || 0;
      parts[part][1] = total;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader(), chunks = [], received = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(received), at = 0;
            chunks.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.length; });
            return bytes.buffer;
          }
          chunks.push(step.value);
          received += step.value.length;
          parts[part][0] = received;
          progress();
          return pump();
        });
      }
      return pump();
    });
  }

  function failed(message) {
    say("Picture Quiz could not start: " + message + "\nReload the page to try again.",
        "Игра не запустилась: " + message + "\nОбновите страницу, чтобы попробовать снова.");
  }

  window.Module = {
    canvas: document.getElementById("game"),
    // The data package reports its download as "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) {
        parts.data = [Number(m[1]), Number(m[2])];
        progress();
      }
    },
    instantiateWasm: function (imports, done) {
      fetchWithProgress("picquiz-web.wasm", "wasm")
        .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function (result) { done(result.instance, result.module); })
        .catch(function (error) { failed(String(error)); });
      return {};
    },
    pqFail: failed,
    pqFirstFrame: function () {
      performance.mark("picquiz-first-frame");
      status.textContent = "";
      loading.classList.add("done");
    },
    onAbort: function (what) { failed(String(what)); },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  // Which files come one by one (question pictures, music), by resource path.
  fetch("files.json").then(function (response) {
    if (!response.ok) throw new Error("files.json: " + response.status);
    return response.json();
  }).then(function (files) {
    Module.pqResourceUrl = function (path) { return files[path] ? "resources/" + files[path] : null; };
    var script = document.createElement("script");
    script.src = "picquiz-web.js";
    script.onerror = function () { failed("picquiz-web.js did not load"); };
    document.body.appendChild(script);
  }).catch(function (error) { failed(String(error)); });
})();
