# fish completion for gorvina
complete -c gorvina -f
complete -c gorvina -l show -d 'Open the clipboard panel'
complete -c gorvina -l toggle -d 'Open or close the clipboard panel'
complete -c gorvina -l screenshot -d 'Start a screenshot'
complete -c gorvina -l tools -d 'Open or close the JSON and text tools window'
complete -c gorvina -l settings -d 'Open the settings window'
complete -c gorvina -s h -l help -d 'Show the usage'
complete -c gorvina -l version -d 'Show the version'
