L "unclosed X+1
~~~ ;; " "
Q1=
TCPM
CT X+5 Y+5
