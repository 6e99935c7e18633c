'use strict';
// The page around the game: the options form the game fills (its controls laid out from
// the options template the game hands over), the error report panel, the status line,
// and the options file kept in the browser's local storage between visits.

const qelPage = (() => {
  const form = document.getElementById('options');
  const status = document.getElementById('status');
  const consolePanel = document.getElementById('console');
  const consoleText = document.getElementById('console-text');
  const commands = [];
  const elements = new Map();
  let consoleOpen = false;

  function showStatus(text) {
    status.textContent = text;
    status.hidden = text === '';
  }

  function place(element, control) {
    element.classList.add('control');
    element.style.left = `calc(${control.x} * var(--unit-x))`;
    element.style.top = `calc(${control.y} * var(--unit-y))`;
    if (control.width > 0)
      element.style.width = `calc(${control.width} * var(--unit-x))`;
    // A list's height in the template is the height it drops down to.
    if (control.height > 0 && control.kind !== 'list')
      element.style.height = `calc(${control.height} * var(--unit-y))`;
    return element;
  }

  function send(control, value) {
    commands.push({control, value});
  }

  function makeChoice(control, type) {
    const label = document.createElement('label');
    const input = document.createElement('input');
    input.type = type;
    input.name = type === 'radio' ? 'radio-group' : `control-${control.id}`;
    input.addEventListener('change', () => send(control.id, input.checked ? 1 : 0));
    label.append(input, control.text);
    elements.set(control.id, {kind: control.kind, element: label, input});
    return label;
  }

  function makeControl(control) {
    switch (control.kind) {
    case 'group': {
      const group = document.createElement('div');
      group.className = 'group';
      const title = document.createElement('span');
      title.textContent = control.text;
      group.append(title);
      return group;
    }
    case 'list': {
      const list = document.createElement('select');
      list.id = `control-${control.id}`;
      list.addEventListener('change', () => send(control.id, list.selectedIndex));
      elements.set(control.id, {kind: control.kind, element: list, input: list});
      return list;
    }
    case 'radio':
    case 'check':
      return makeChoice(control, control.kind === 'radio' ? 'radio' : 'checkbox');
    case 'button':
    case 'default': {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = control.text;
      button.id = `control-${control.id}`;
      button.addEventListener('click', () => send(control.id, 0));
      elements.set(control.id, {kind: control.kind, element: button, input: button});
      return button;
    }
    default: {
      const text = document.createElement('span');
      text.textContent = control.text;
      return text;
    }
    }
  }

  function buttonOfKind(kind) {
    for (const entry of elements.values())
      if (entry.kind === kind)
        return entry.input;
    return null;
  }

  // Return presses the default button and Escape the other one, as in the desktop dialog.
  form.addEventListener('keydown', (event) => {
    const button = event.key === 'Enter' ? buttonOfKind('default') : event.key === 'Escape' ? buttonOfKind('button') : null;
    if (button && !(event.key === 'Enter' && event.target.tagName === 'SELECT')) {
      event.preventDefault();
      button.click();
    }
  });

  function showList(entry, state) {
    const list = entry.input;
    const texts = Array.from(list.options, (option) => option.text);
    if (JSON.stringify(texts) !== JSON.stringify(state.items))
      list.replaceChildren(...state.items.map((text) => new Option(text)));
    list.selectedIndex = state.selected;
  }

  return {
    openOptions(layout) {
      elements.clear();
      commands.length = 0;
      const caption = document.createElement('div');
      caption.className = 'caption';
      caption.textContent = layout.caption;
      const area = document.createElement('div');
      area.className = 'area';
      area.style.width = `calc(${layout.width} * var(--unit-x))`;
      area.style.height = `calc(${layout.height} * var(--unit-y))`;
      for (const control of layout.controls)
        area.append(place(makeControl(control), control));
      form.replaceChildren(caption, area);
      form.hidden = false;
      showStatus('');
      buttonOfKind('default')?.focus();
    },
    showOptions(state) {
      for (const [id, entry] of elements) {
        const controlState = state[id];
        if (!controlState)
          continue;
        entry.input.disabled = !controlState.enabled;
        entry.element.classList.toggle('disabled', !controlState.enabled);
        if (entry.kind === 'list')
          showList(entry, controlState);
        else if (entry.kind === 'radio' || entry.kind === 'check')
          entry.input.checked = controlState.checked;
      }
    },
    takeOptionsCommand() {
      return commands.shift() || null;
    },
    closeOptions() {
      form.hidden = true;
      form.replaceChildren();
      elements.clear();
      document.getElementById('canvas').focus();
    },
    showConsole(title, text) {
      document.getElementById('console-title').textContent = title;
      consoleText.textContent = text;
      consolePanel.hidden = false;
    },
    setConsoleText(text) {
      consoleText.textContent = text;
      consoleText.scrollTop = consoleText.scrollHeight;
    },
    // The report waits for "Ok"; it is also the page's error, for whoever reads the log.
    awaitConsoleOk() {
      consoleOpen = true;
      console.error(consoleText.textContent);
      document.getElementById('console-ok').focus();
    },
    consoleWaiting() {
      return consoleOpen;
    },
    hideConsole() {
      consolePanel.hidden = true;
    },
    closeConsole() {
      consoleOpen = false;
    },
    showStatus,
  };
})();

document.getElementById('console-ok').addEventListener('click', () => qelPage.closeConsole());

// The options dialog keeps its choices in this file; the browser keeps the file.
const optionsFolder = '/home/web_user/.config/qelgame';
const optionsFile = `${optionsFolder}/options.ini`;
const optionsStorageKey = 'qelgame/options.ini';

function restoreOptionsFile() {
  FS.mkdirTree(optionsFolder);
  const kept = window.localStorage.getItem(optionsStorageKey);
  if (kept !== null)
    FS.writeFile(optionsFile, kept);
  // The game writes the file whole beside the old one and renames it over it.
  const rename = FS.rename;
  FS.rename = (from, to) => {
    rename(from, to);
    if (to === optionsFile)
      window.localStorage.setItem(optionsStorageKey, FS.readFile(to, {encoding: 'utf8'}));
  };
}

var Module = {
  canvas: document.getElementById('canvas'),
  // The page is the window: the game starts in it and Alt+Enter or F11 makes it full screen.
  arguments: ['--windowed'],
  preRun: [restoreOptionsFile],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  setStatus: (text) => qelPage.showStatus(text),
  onExit: () => qelPage.showStatus('The game has ended. Reload the page to play again.'),
  onAbort: (what) => {
    console.error(`The game stopped: ${what}`);
    qelPage.showStatus(`The game stopped: ${what}`);
  },
};
