


(only comments)
