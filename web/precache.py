#!/usr/bin/env python3
"""Writes the page's service worker: web/sw.js with the version (a digest of
every file it keeps) and the list of those files, relative to the folder.
Usage: precache.py TEMPLATE WEB_FOLDER (writes WEB_FOLDER/sw.js)."""
import hashlib
import json
import pathlib
import sys

template, folder = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
files = sorted(p for p in folder.rglob('*') if p.is_file() and p.name != 'sw.js'
               and not p.relative_to(folder).as_posix().startswith('help/manuale/immagini/'))
digest = hashlib.sha256()
names = ['./']
for p in files:
    name = p.relative_to(folder).as_posix()
    names.append(name)
    digest.update(name.encode() + b'\0' + p.read_bytes())
text = template.read_text(encoding='utf-8')
text = text.replace("'@VERSION@'", "'" + digest.hexdigest()[:16] + "'").replace('@FILES@', json.dumps(names))
(folder / 'sw.js').write_text(text, encoding='utf-8')
